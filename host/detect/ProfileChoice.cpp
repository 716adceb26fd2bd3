/*
 * Finds profile files and suggests near matches for mistyped words. ResolveProfile tries the text
 * as a path, then as the name of a shipped profile, and lists the shipped names in its error when
 * a name fails. ClosestMatch works on any word list and ranks candidates by edit distance.
 */
#include "ProfileChoice.h"

#include "DataFolder.h"

#include <algorithm>
#include <filesystem>

namespace DetectHost
{
namespace
{
std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Levenshtein distance kept in a single row: before the inner step, row[j] is still the value for
// the previous prefix of a, and diagonal saves the one to its left before it was overwritten.
// "gamng" to "gaming" gives 1.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}
}  // namespace

std::string ShippedProfileDirectory()
{
    return (std::filesystem::path(DataFolder()) / "profiles").string();
}

std::vector<std::string> ShippedProfiles()
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing folder from throwing; the list is then empty.
    for (std::filesystem::directory_iterator entry(ShippedProfileDirectory(), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == ".ini")
            names.push_back(entry->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ResolveProfile(const std::string& given, std::string& error)
{
    std::error_code ignored;
    // An existing file wins over a shipped profile of the same name.
    if (std::filesystem::is_regular_file(given, ignored))
        return given;
    // A slash, backslash or point marks the text as a path, which is not looked up among the
    // shipped profiles.
    const bool looksLikeName = given.find_first_of("/\\.") == std::string::npos;
    const std::string shipped = ShippedProfileDirectory() + "/" + given + ".ini";
    if (looksLikeName && std::filesystem::is_regular_file(shipped, ignored))
        return shipped;
    std::string names;
    for (const std::string& name : ShippedProfiles())
        names += (names.empty() ? "" : ", ") + name;
    error = looksLikeName ? "no shipped profile '" + given + "' (shipped: " + (names.empty() ? "none" : names) +
                                "); give a file's path for a profile of your own"
                          : "no profile file " + given;
    return std::string();
}

std::string ClosestMatch(const std::string& word, const std::vector<std::string>& candidates)
{
    for (const std::string& candidate : candidates)
        if (Lowered(candidate) == Lowered(word))
            return candidate;
    std::string best;
    // The comparison below is strict, so at most two edits match, and the earlier candidate wins a
    // tie.
    std::size_t bestDistance = 3;  // more edits than this is another word
    for (const std::string& candidate : candidates)
    {
        const std::size_t distance = EditDistance(Lowered(word), Lowered(candidate));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}
}  // namespace DetectHost
