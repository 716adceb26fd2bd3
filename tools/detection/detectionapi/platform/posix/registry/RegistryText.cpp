/*
 * Turns a tree of keys into the text of a store file and back. Writing starts in WriteText and
 * descends through AppendKey, which emits a bracketed path line per listed key and hands its
 * values to AppendData. Reading goes line by line in ReadText: a key line moves the current key,
 * and the value lines after it are set on that key until the next one. The two directions mirror
 * each other, so a change to the escaping, the type names or the plain and hex forms on one side
 * needs its counterpart on the other. Values whose bytes don't fit the plain form of their type
 * are written as hex, which keeps every byte.
 */
#include "detectionapi/platform/posix/registry/RegistryText.h"

#include "detectionapi/platform/Registry.h"
#include "detectionapi/platform/Utf8.h"

#include <cstdio>
#include <cstring>

namespace Platform
{
namespace Internal
{
namespace
{

// Lower case on writing; HexValue takes either case on reading.
const char kHexDigits[] = "0123456789abcdef";

// The high half goes first: a quote, byte 0x22, becomes %22 and a line feed becomes %0a. Decode
// relies on exactly two digits following the percent sign.
void AppendEscaped(std::string& out, unsigned char b)
{
    out += '%';
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xf];
}

// Names and texts: bytes that would end the quoted text or the line, the escape character,
// control bytes and bytes outside well-formed UTF-8 become %HH.
void AppendEncoded(std::string& out, const std::string& text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        // Unsigned, because a plain char may be negative, which would defeat the range checks here
        // and the indexing into kHexDigits.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80)
        {
            // Well-formed sequences stay readable in the file; every other byte above 0x7f is
            // written as %HH so that an editor that re-encodes the file cannot alter it.
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length != 0)
            {
                out.append(text, i, length);
                i += length;
                continue;
            }
            // Only this one byte is escaped; the scan resumes at the next, so a good sequence
            // after a stray byte is still kept readable.
            AppendEscaped(out, b);
        }
        else if (b < 0x20 || b == 0x7f || b == '%' || b == '"')
        {
            AppendEscaped(out, b);
        }
        else
        {
            out += static_cast<char>(b);
        }
        ++i;
    }
}

// The quotes can enclose any text, since AppendEncoded turns a quote inside it into %22;
// ReadQuoted depends on this when it takes the next quote as the end.
void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    AppendEncoded(out, text);
    out += '"';
}

// Each byte is preceded by a space, so the two bytes 00 ff give "hex 00 ff" and empty data gives
// just "hex", which ReadHex reads back as no bytes.
void AppendHex(std::string& out, const std::string& data)
{
    out += "hex";
    for (char c : data)
    {
        const auto b = static_cast<unsigned char>(c);
        out += ' ';
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xf];
    }
}

// A text value in its plain form: one NUL, at the end.
bool IsPlainText(const std::string& data)
{
    // The first NUL must also be the last byte. Data without a final NUL, or with one in the
    // middle, fails here and goes out as hex, because the quoted form always reads back with
    // exactly one NUL added.
    return !data.empty() && data.back() == '\0' && data.find('\0') == data.size() - 1;
}

// A multi-text value in its plain form: non-empty texts, each with its NUL, then one more NUL.
bool IsPlainTextList(const std::string& data)
{
    if (data.empty() || data.back() != '\0')
        return false;
    // A lone NUL is the empty list, written as "multi_sz" with nothing after it.
    if (data.size() == 1)
        return true;
    if (data[0] == '\0' || data[data.size() - 2] != '\0')
        return false;
    // The first pair of NULs must be the closing one. "a\0b\0\0" has size 5 and its first pair at
    // 3, so it passes; "a\0\0\0" has size 4 and its first pair at 1, not 2, so it is left to the
    // hex form.
    return data.find(std::string(2, '\0')) == data.size() - 2;
}

// Writes the type name and then the data, in the plain form when the bytes allow it and otherwise
// as hex. ReadData tells the two apart by the first character after the type name.
void AppendData(std::string& out, const Value& value)
{
    switch (value.type)
    {
    case Registry::TypeSz:
        out += "sz ";
        if (IsPlainText(value.data))
            AppendQuoted(out, value.data.substr(0, value.data.size() - 1));
        else
            AppendHex(out, value.data);
        return;
    case Registry::TypeDword:
        out += "dword ";
        // Only four bytes make a number; any other length keeps its bytes as hex.
        if (value.data.size() == 4)
        {
            std::uint32_t number;
            // Copied rather than read through a cast pointer, as the string's buffer promises no
            // alignment for an integer. The bytes are taken in the machine's own order, as
            // ReadData puts them back.
            std::memcpy(&number, value.data.data(), 4);
            out += std::to_string(number);
        }
        else
        {
            AppendHex(out, value.data);
        }
        return;
    case Registry::TypeMultiSz:
        out += "multi_sz";
        if (IsPlainTextList(value.data))
        {
            // Each pass moves past one text and its NUL. IsPlainTextList guarantees the extra NUL
            // at the end, which stops the loop before it can run off the data.
            for (std::size_t start = 0; value.data[start] != '\0';)
            {
                const std::size_t end = value.data.find('\0', start);
                out += ' ';
                AppendQuoted(out, value.data.substr(start, end - start));
                start = end + 1;
            }
        }
        else
        {
            out += ' ';
            AppendHex(out, value.data);
        }
        return;
    default:
        out += "binary ";
        AppendHex(out, value.data);
        return;
    }
}

// A key is listed when it holds values, or when nothing below it would show that it exists; the
// root key always exists.
void AppendKey(std::string& out, const Key& key, const std::string& path)
{
    // With an empty path this writes "[]" for values of the root itself, which ReadKeyLine takes
    // as the root again.
    if (!key.Values().empty() || (key.Children().empty() && !path.empty()))
    {
        out += "\n[";
        out += path;
        out += "]\n";
        for (const Value& value : key.Values())
        {
            AppendQuoted(out, value.name);
            out += " = ";
            AppendData(out, value);
            out += '\n';
        }
    }
    for (const auto& child : key.Children())
    {
        std::string childPath = path;
        if (!childPath.empty())
            childPath += '\\';
        // The path is already encoded, so only the new name is; encoding the whole path again
        // would turn each % in it into %25.
        AppendEncoded(childPath, child->Name());
        AppendKey(out, *child, childPath);
    }
}

// Reads one line of a store file; every Read... call consumes what it recognises.
class LineReader
{
public:
    // Keeps a reference to the line, so the line must outlive the reader.
    explicit LineReader(const std::string& line) : m_Line(line) {}

    bool AtEnd() const { return m_Pos == m_Line.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_Line[m_Pos]; }

    void SkipSpaces()
    {
        while (!AtEnd() && (m_Line[m_Pos] == ' ' || m_Line[m_Pos] == '\t'))
            ++m_Pos;
    }

    bool ReadChar(char c)
    {
        // Peek gives NUL at the end of the line, so the AtEnd test keeps a search for a real NUL
        // from matching there and moving past the end.
        if (Peek() != c || AtEnd())
            return false;
        ++m_Pos;
        return true;
    }

    // Stops at a quote as well as at blanks, so sz"text" splits into the type and its text. The
    // result is empty when the reader already stands at one of these or at the end.
    std::string ReadWord()
    {
        const std::size_t start = m_Pos;
        while (!AtEnd() && m_Line[m_Pos] != ' ' && m_Line[m_Pos] != '\t' && m_Line[m_Pos] != '"')
            ++m_Pos;
        return m_Line.substr(start, m_Pos - start);
    }

    bool ReadQuoted(std::string& text, std::string& error)
    {
        if (!ReadChar('"'))
        {
            error = "a quoted text was expected";
            return false;
        }
        // The closing quote is looked for before decoding, so a %22 inside the text cannot end it.
        const std::size_t end = m_Line.find('"', m_Pos);
        if (end == std::string::npos)
        {
            error = "a quoted text is not closed";
            return false;
        }
        const bool decoded = Decode(m_Line.substr(m_Pos, end - m_Pos), text, error);
        m_Pos = end + 1;
        return decoded;
    }

    // Undoes AppendEncoded. Static, so that ReadKeyLine can use it on one part of a path without a
    // reader. On failure the text holds what was decoded so far.
    static bool Decode(const std::string& encoded, std::string& text, std::string& error)
    {
        text.clear();
        for (std::size_t i = 0; i < encoded.size(); ++i)
        {
            if (encoded[i] != '%')
            {
                text += encoded[i];
                continue;
            }
            // Both digits must lie inside the text: "%41" has size 3, so 0 + 2 fits and gives 'A',
            // while "%4" is refused.
            const int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
            const int low = i + 2 < encoded.size() ? HexValue(encoded[i + 2]) : -1;
            if (high < 0 || low < 0)
            {
                error = "a % is not followed by two hexadecimal digits";
                return false;
            }
            text += static_cast<char>(high * 16 + low);
            i += 2;
        }
        return true;
    }

    bool ReadHex(std::string& data, std::string& error)
    {
        data.clear();
        for (SkipSpaces(); !AtEnd(); SkipSpaces())
        {
            const std::string word = ReadWord();
            // An empty word means the reader stopped at a quote. Without this check ReadWord would
            // consume nothing and the loop would never end. Longer runs such as "00ff" are
            // accepted as two bytes.
            if (word.empty() || word.size() % 2 != 0)
            {
                error = "hexadecimal bytes come in pairs of digits";
                return false;
            }
            for (std::size_t i = 0; i < word.size(); i += 2)
            {
                const int high = HexValue(word[i]), low = HexValue(word[i + 1]);
                if (high < 0 || low < 0)
                {
                    error = "\"" + word + "\" is not hexadecimal";
                    return false;
                }
                data += static_cast<char>(high * 16 + low);
            }
        }
        return true;
    }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

private:
    const std::string& m_Line;
    std::size_t m_Pos = 0;
};

// Walks the path from the root, making missing keys on the way, and leaves the last one in
// `current` for the value lines that follow. The pointer stays good while more keys are added,
// since the tree holds each key through its own unique_ptr.
bool ReadKeyLine(const std::string& line, Key& root, Key*& current, std::string& error)
{
    // Key names cannot hold a backslash, so every backslash between the brackets separates two.
    const std::string inside = line.substr(1, line.size() - 2);
    current = &root;
    if (inside.empty())
        return true;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = inside.find('\\', start);
        const std::string encoded = inside.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string name;
        if (encoded.empty())
        {
            error = "a key path has an empty name in it";
            return false;
        }
        if (!LineReader::Decode(encoded, name, error))
            return false;
        // Spelled %5c, a backslash would make one key here that every rewrite splits in two.
        if (name.find('\\') != std::string::npos)
        {
            error = "a key name holds a backslash";
            return false;
        }
        current = &current->Child(name);
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Reads what AppendData writes. The hex form may follow any type name and runs to the end of the
// line, so those branches return at once; the plain forms go on to the check for leftover text.
bool ReadData(LineReader& reader, const std::string& typeName, Value& value, std::string& error)
{
    reader.SkipSpaces();
    // No plain form starts with an h: texts open with a quote and numbers with a digit.
    const bool asHex = reader.Peek() == 'h';
    if (asHex)
    {
        if (reader.ReadWord() != "hex")
        {
            error = "the data of a value is not understood";
            return false;
        }
    }
    if (typeName == "sz")
    {
        value.type = Registry::TypeSz;
        if (asHex)
            return reader.ReadHex(value.data, error);
        if (!reader.ReadQuoted(value.data, error))
            return false;
        // Puts back the final NUL that AppendData cut off before quoting.
        value.data += '\0';
    }
    else if (typeName == "dword")
    {
        value.type = Registry::TypeDword;
        if (asHex)
            return reader.ReadHex(value.data, error);
        const std::string digits = reader.ReadWord();
        unsigned long long number = 0;
        // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum, so 4294967296
        // is still caught by the range check below.
        bool valid = !digits.empty() && digits.size() <= 10;
        for (char c : digits)
        {
            valid = valid && c >= '0' && c <= '9';
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
        if (!valid || number > 0xffffffffull)
        {
            error = "a dword is not a number from 0 to 4294967295";
            return false;
        }
        const auto dword = static_cast<std::uint32_t>(number);
        value.data.assign(reinterpret_cast<const char*>(&dword), 4);
    }
    else if (typeName == "multi_sz")
    {
        value.type = Registry::TypeMultiSz;
        if (asHex)
            return reader.ReadHex(value.data, error);
        value.data.clear();
        for (reader.SkipSpaces(); !reader.AtEnd(); reader.SkipSpaces())
        {
            std::string text;
            if (!reader.ReadQuoted(text, error))
                return false;
            // An empty text would add a NUL right after the previous one and look like the end of
            // the list; a NUL inside would split the text in two.
            if (text.empty() || text.find('\0') != std::string::npos)
            {
                error = "a text of a multi_sz is empty or holds a NUL";
                return false;
            }
            value.data += text;
            value.data += '\0';
        }
        // Closes the list; with no texts this is the only byte, the form IsPlainTextList takes as
        // the empty list.
        value.data += '\0';
    }
    else if (typeName == "binary")
    {
        value.type = Registry::TypeBinary;
        if (!asHex)
        {
            error = "binary data is written as hex";
            return false;
        }
        return reader.ReadHex(value.data, error);
    }
    else
    {
        error = "unknown value type \"" + typeName + "\"";
        return false;
    }
    reader.SkipSpaces();
    if (!reader.AtEnd())
    {
        error = "unexpected text after the data of a value";
        return false;
    }
    return true;
}

bool ReadValueLine(const std::string& line, Key* current, std::string& error)
{
    if (!current)
    {
        error = "a value comes before the first [key] line";
        return false;
    }
    LineReader reader(line);
    Value value;
    if (!reader.ReadQuoted(value.name, error))
        return false;
    reader.SkipSpaces();
    if (!reader.ReadChar('='))
    {
        error = "a value name is not followed by =";
        return false;
    }
    reader.SkipSpaces();
    const std::string typeName = reader.ReadWord();
    if (!ReadData(reader, typeName, value, error))
        return false;
    // A name given twice under one key keeps its first place and spelling and takes the later type
    // and data.
    current->SetValue(value.name, value.type, std::move(value.data));
    return true;
}

}  // namespace

// The heading lines start with #, which ReadText skips. The title goes in unescaped, so it must
// not contain a line break.
std::string WriteText(const Key& root, const std::string& title)
{
    std::string out = "# detectionapi registry store: " + title +
                      "\n"
                      "# [a\\b] starts the key b below a; each line \"name\" = type data sets a value in it.\n"
                      "# Types: sz \"text\", dword 42, multi_sz \"one\" \"two\", binary hex 00 ff (any type\n"
                      "# may give its bytes as hex). %HH in a name or text is the byte HH.\n";
    AppendKey(out, root, std::string());
    return out;
}

// Stops at the first bad line; keys and values from the lines before it are already in `root` by
// then.
bool ReadText(const std::string& text, Key& root, std::string& error)
{
    Key* current = nullptr;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();)
    {
        std::size_t end = text.find('\n', start);
        // The last line may lack its line feed; `start` then passes the end of the text and the
        // loop finishes.
        if (end == std::string::npos)
            end = text.size();
        ++lineNumber;
        std::string line = text.substr(start, end - start);
        start = end + 1;

        // Counting \r as blank lets files with CRLF line ends be read. Blank and comment lines are
        // skipped but still counted, so the line number in an error matches the file.
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // The end is cut first, while `first` still indexes the untouched line. The line is not
        // empty here, so front() and back() below are valid.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        line.erase(0, first);

        std::string reason;
        const bool read = line.front() == '['
                              ? line.back() == ']' && line.size() >= 2 && ReadKeyLine(line, root, current, reason)
                              : ReadValueLine(line, current, reason);
        if (!read)
        {
            // ReadKeyLine and ReadValueLine give a reason whenever they fail, so an empty one
            // means the bracket test itself failed.
            error = "line " + std::to_string(lineNumber) + ": " +
                    (reason.empty() ? std::string("a [key] line is not closed by ]") : reason);
            return false;
        }
    }
    return true;
}

}  // namespace Internal
}  // namespace Platform
