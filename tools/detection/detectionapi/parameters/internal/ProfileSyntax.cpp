/*
 * Splits a profile's text into lines, drops blank and comment lines, and hands each remaining one
 * to ParseSection or ParseEntry by its first visible character. A line that cannot be read becomes
 * a Malformed result and parsing goes on, so one pass reports every such line. QuotedProfileValue
 * works the other way and depends on ParseEntry's rules: what it leaves bare or escapes must read
 * back as the same value, so the two have to change together.
 */
#include "detectionapi/parameters/internal/ProfileSyntax.h"

namespace ParametersInternal
{
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsCommentStart(char c)
{
    return c == ';' || c == '#';
}

std::string Trimmed(const std::string& text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    // For "  a b " begin is 2 and the last non-blank is at 4, so 4 + 1 - 2 = 3 characters remain:
    // "a b".
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

// What may follow a finished section header or quoted value: nothing, or a comment after a blank.
bool OnlyCommentAfter(const std::string& line, std::size_t at)
{
    if (at >= line.size())
        return true;
    const std::string rest = Trimmed(line.substr(at));
    // The blank is required: "[system] ; x" passes, "[system]; x" does not.
    return rest.empty() || (IsBlank(line[at]) && IsCommentStart(rest[0]));
}

ProfileLine MalformedLine(unsigned int number, std::string message)
{
    // The kind keeps its default, Malformed.
    ProfileLine line;
    line.number = number;
    line.message = std::move(message);
    return line;
}

ProfileLine MalformedHeader(unsigned int number, std::string message)
{
    ProfileLine line = MalformedLine(number, std::move(message));
    line.header = true;
    return line;
}

ProfileLine ParseSection(const std::string& text, unsigned int number)
{
    // ParseProfile calls this only when the first visible character is '[', so open is always
    // found.
    const std::size_t open = text.find('[');
    // The first ']' closes the header, so a name cannot contain one: "[a]b]" is refused for the
    // text after it.
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos)
        return MalformedHeader(number, "malformed section header: no closing ']'");
    ProfileLine line;
    line.kind = ProfileLine::Section;
    line.number = number;
    line.name = Trimmed(text.substr(open + 1, close - open - 1));
    if (line.name.empty())
        return MalformedHeader(number, "malformed section header: no list name between '[' and ']'");
    if (!OnlyCommentAfter(text, close + 1))
        return MalformedHeader(number, "malformed section header: text after ']'");
    return line;
}

ProfileLine ParseEntry(const std::string& text, unsigned int number)
{
    // Splitting at the first '=' lets a value contain more of them: "a = b=c" gives key "a" and
    // value "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return MalformedLine(number, "malformed line: expected 'name = value' or '[list]'");
    ProfileLine line;
    line.kind = ProfileLine::Entry;
    line.number = number;
    line.key = Trimmed(text.substr(0, equals));
    if (line.key.empty())
        return MalformedLine(number, "malformed line: no parameter name before '='");

    std::size_t at = text.find_first_not_of(" \t", equals + 1);
    if (at == std::string::npos)
        return line;  // an empty value
    if (text[at] == '"')
    {
        for (++at; at < text.size() && text[at] != '"'; ++at)
        {
            // A backslash escapes only a quote or another backslash; before anything else it is
            // kept, so "C:\dir" in quotes needs no doubling. Stepping over it here also keeps an
            // escaped quote from ending the loop.
            if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '"' || text[at + 1] == '\\'))
                ++at;
            line.value += text[at];
        }
        if (at >= text.size())
            return MalformedLine(number, "malformed value: no closing '\"'");
        if (!OnlyCommentAfter(text, at + 1))
            return MalformedLine(number, "malformed value: text after the closing '\"'");
        return line;
    }
    std::size_t end = at;
    // Reading end - 1 is valid because the value starts after '='. "a;b ; c" yields "a;b", since
    // the first ';' follows no blank, and "k = ; note" yields an empty value.
    while (end < text.size() && !(IsCommentStart(text[end]) && IsBlank(text[end - 1])))
        ++end;
    line.value = Trimmed(text.substr(at, end - at));
    return line;
}
}  // namespace

std::vector<ProfileLine> ParseProfile(const std::string& text)
{
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    std::vector<ProfileLine> lines;
    // Left in place, the mark would hide a '[' or ';' that opens the first line.
    std::size_t begin = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    // The number also advances for skipped lines, so errors name the line as an editor shows it.
    for (unsigned int number = 1; begin < text.size(); ++number)
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string raw = text.substr(begin, end - begin);
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Must move on before the continue statements below, or a skipped line would be read
        // forever. After a last line without a line feed it passes text.size() and ends the loop.
        begin = end + 1;
        const std::string trimmed = Trimmed(raw);
        if (trimmed.empty() || IsCommentStart(trimmed[0]))
            continue;
        // A lone CR would end the line for some readers and not for others.
        if (raw.find('\r') != std::string::npos)
        {
            lines.push_back(MalformedLine(number, "malformed line: a carriage return inside the line"));
            continue;
        }
        lines.push_back(trimmed[0] == '[' ? ParseSection(raw, number) : ParseEntry(raw, number));
    }
    return lines;
}

std::string QuotedProfileValue(const std::string& value, bool& written)
{
    written = value.find_first_of("\r\n") == std::string::npos;
    if (!written)
        return std::string();
    // Outer blanks would be trimmed on reading, a leading quote would open a quoted value, and a
    // leading ';' or '#' after a blank would start a comment.
    bool plain = Trimmed(value) == value && (value.empty() || (value[0] != '"' && !IsCommentStart(value[0])));
    // The same test that ends a bare value in ParseEntry: "a #b" needs quotes, "a#b" does not.
    for (std::size_t i = 1; plain && i < value.size(); ++i)
        plain = !(IsCommentStart(value[i]) && IsBlank(value[i - 1]));
    if (plain)
        return value;
    std::string quoted = "\"";
    for (const char c : value)
    {
        // Only quoted text is unescaped on reading, so a bare value keeps its backslashes single.
        // A value of a blank followed by a"b becomes " a\"b".
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FoldedName(std::string text)
{
    // Bytes outside 'A' to 'Z', such as those of UTF-8 letters, pass through unchanged, so names
    // differing in the case of such letters stay different.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace ParametersInternal
