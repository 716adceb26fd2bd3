#include "Utf8.h"

namespace DetectHost
{
namespace
{
// The length of the well-formed sequence at text[at], or 0 when there is none (RFC 3629's
// table: the second byte's range depends on the first byte).
std::size_t SequenceLength(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF)
        length = 2;
    else if (first >= 0xE0 && first <= 0xEF)
    {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    }
    else if (first >= 0xF0 && first <= 0xF4)
    {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return 0;
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}
}  // namespace

bool IsUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string ReplaceInvalidUtf8(const std::string& text)
{
    // Nearly every text is well-formed: it is checked in place and copied once; only where a
    // byte is bad are the good runs before it copied over and the bad byte replaced.
    std::string result;
    std::size_t copied = 0;  // text before it is in result
    bool replaced = false;
    for (std::size_t at = 0; at < text.size();)
    {
        if (static_cast<unsigned char>(text[at]) < 0x80)
        {
            ++at;
            continue;
        }
        if (const std::size_t length = SequenceLength(text, at); length != 0)
        {
            at += length;
            continue;
        }
        if (!replaced)
            result.reserve(text.size() + 2);
        replaced = true;
        result.append(text, copied, at - copied);
        result += "\xEF\xBF\xBD";
        copied = ++at;
    }
    if (!replaced)
        return text;
    result.append(text, copied, std::string::npos);
    return result;
}
}  // namespace DetectHost
