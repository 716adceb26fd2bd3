#include "detectionapi/platform/posix/internal/ProfileText.h"

#include <string_view>

namespace Platform
{
namespace Internal
{
namespace
{

// The parse works on views of the text: only the names and values it keeps become strings.
std::string_view Trimmed(std::string_view text)
{
    // CR is a blank here so that CRLF files read like LF files.
    static constexpr std::string_view kBlanks = " \t\r";
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return std::string_view();
    return text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin);
}

std::string_view Unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string Folded(std::string_view name) { return FoldProfileName(std::string(name)); }

void ParseLine(std::string_view line, Sections& sections, Entries*& current)
{
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return;
    if (trimmed.front() == '[')
    {
        const std::size_t close = trimmed.find(']');
        const std::string name = Folded(Trimmed(trimmed.substr(1, close == std::string_view::npos ? close : close - 1)));
        // A repeated section is ignored whole: the first one with the name is the one read.
        const auto inserted = sections.emplace(name, Entries());
        current = inserted.second ? &inserted.first->second : nullptr;
        return;
    }
    const std::size_t equals = trimmed.find('=');
    if (current == nullptr || equals == std::string_view::npos)
        return;
    // emplace keeps the first entry of a repeated key.
    current->emplace(Folded(Trimmed(trimmed.substr(0, equals))),
                     std::string(Unquoted(Trimmed(trimmed.substr(equals + 1)))));
}

}  // namespace

std::string FoldProfileName(std::string name)
{
    // ASCII only: a locale's case rules must not decide which entry a name finds.
    for (char& c : name)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// Names are kept folded, so that a lookup is one hash probe per level.
Sections ParseProfileText(const std::string& text)
{
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    std::size_t begin = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    Sections sections;
    Entries* current = nullptr;
    const std::string_view whole = text;
    while (begin < whole.size())
    {
        std::size_t end = whole.find('\n', begin);
        if (end == std::string_view::npos)
            end = whole.size();
        ParseLine(whole.substr(begin, end - begin), sections, current);
        begin = end + 1;
    }
    return sections;
}

}  // namespace Internal
}  // namespace Platform
