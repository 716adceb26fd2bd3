// Parses arbitrary profile (INI) texts. What a parse keeps must read the same when written out
// plainly and parsed again, and a file holding the text must answer every lookup as the parse
// does, whatever the case of the names asked for and the room given for the answer.

#include "detectionapi/platform/ProfileString.h"
#include "detectionapi/platform/posix/internal/ProfileText.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

namespace Internal = Platform::Internal;

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "profile text: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string Upper(std::string name)
{
    for (char& c : name)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Every name is folded and has no blank at either end.
void CheckTrimmedAndFolded(const std::string& text, const char* what)
{
    if (!text.empty() && (Blank(text.front()) || Blank(text.back())))
        Fail(what, "keeps a blank at an end: [" + text + "]");
    if (Internal::FoldProfileName(text) != text)
        Fail(what, "is not folded: [" + text + "]");
}

// Sections first, so that no entry stands before them; every value in quotes, which the parse
// takes off again whatever the value holds.
std::string Plain(const Internal::Sections& sections)
{
    std::string text;
    for (const auto& [section, entries] : sections)
    {
        text += "[" + section + "]\n";
        for (const auto& [key, value] : entries)
            text += key + "=\"" + value + "\"\n";
    }
    return text;
}

std::string& ProfilePath()
{
    static std::string path;
    return path;
}

void RemoveDirectory()
{
    const std::string directory = ProfilePath().substr(0, ProfilePath().rfind('/'));
    ::unlink(ProfilePath().c_str());
    ::rmdir(directory.c_str());
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0)
        Fail("cannot write the profile file", path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char directory[] = "/tmp/fuzz-profile-XXXXXX";
    if (::mkdtemp(directory) == nullptr)
        Fail("cannot make a directory", directory);
    ProfilePath() = std::string(directory) + "/profile.ini";
    std::atexit(RemoveDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Internal::Sections sections = Internal::ParseProfileText(text);
    for (const auto& [section, entries] : sections)
    {
        CheckTrimmedAndFolded(section, "a section name");
        if (section.find(']') != std::string::npos)
            Fail("a section name holds a ]", section);
        for (const auto& entry : entries)
        {
            const std::string& key = entry.first;
            CheckTrimmedAndFolded(key, "a key name");
            if (key.find('=') != std::string::npos || (!key.empty() && (key[0] == '[' || key[0] == ';')))
                Fail("a key name holds a = or starts a section or a comment", key);
        }
    }

    const std::string plain = Plain(sections);
    if (Internal::ParseProfileText(plain) != sections)
        Fail("the parse does not survive being written out", plain);

    // Through a file: the same answers. The file is removed and looked up once more, which also
    // drops it from the reader's cache before the next input reuses the path.
    const std::string& path = ProfilePath();
    WriteFile(path, text);
    std::size_t lookups = 0;
    for (const auto& [section, entries] : sections)
    {
        for (const auto& [key, value] : entries)
        {
            if (++lookups > 64)
                break;
            if (Platform::ReadProfileString(Upper(section), Upper(key), "-", value.size() + 1, path) != value)
                Fail("the file answers otherwise than the parse", section + " / " + key);
            const std::size_t room = value.size() / 2 + 1;
            if (Platform::ReadProfileString(section, key, "-", room, path) != value.substr(0, room - 1))
                Fail("an answer is not cut to the room given", section + " / " + key);
        }
        if (entries.find("\x01missing") == entries.end() &&
            Platform::ReadProfileString(section, "\x01missing", "fallback", 64, path) != "fallback")
            Fail("a missing key does not give the default", section);
    }
    ::unlink(path.c_str());
    if (Platform::ReadProfileString("a", "b", "gone", 64, path) != "gone")
        Fail("a removed file still answers", path);
    return 0;
}
