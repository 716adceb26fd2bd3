#include "detectionapi/platform/posix/internal/ProfileText.h"

namespace Platform
{
namespace Internal
{
namespace
{

std::string Trimmed(const std::string& text, std::size_t begin, std::size_t end)
{
    // CR is a blank here so that CRLF files read like LF files.
    static const char kBlanks[] = " \t\r";
    begin = text.find_first_not_of(kBlanks, begin);
    if (begin == std::string::npos || begin >= end)
        return std::string();
    const std::size_t last = text.find_last_not_of(kBlanks, end - 1);
    return text.substr(begin, last + 1 - begin);
}

std::string Unquoted(std::string value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

void ParseLine(const std::string& line, Sections& sections, Entries*& current)
{
    const std::string trimmed = Trimmed(line, 0, line.size());
    if (trimmed.empty() || trimmed.front() == ';')
        return;
    if (trimmed.front() == '[')
    {
        const std::size_t close = trimmed.find(']');
        const std::string name =
            FoldProfileName(Trimmed(trimmed, 1, close == std::string::npos ? trimmed.size() : close));
        // A repeated section is ignored whole: the first one with the name is the one read.
        const auto inserted = sections.emplace(name, Entries());
        current = inserted.second ? &inserted.first->second : nullptr;
        return;
    }
    const std::size_t equals = trimmed.find('=');
    if (current == nullptr || equals == std::string::npos)
        return;
    // emplace keeps the first entry of a repeated key.
    current->emplace(FoldProfileName(Trimmed(trimmed, 0, equals)), Unquoted(Trimmed(trimmed, equals + 1, trimmed.size())));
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
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        ParseLine(text.substr(begin, end - begin), sections, current);
        begin = end + 1;
    }
    return sections;
}

}  // namespace Internal
}  // namespace Platform
