#include "detectionapi/core/Utf8.h"

#include "detectionapi/platform/Utf8.h"

namespace Detection
{
bool IsUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t length = Platform::Utf8SequenceLength(text, at);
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
        if (const std::size_t length = Platform::Utf8SequenceLength(text, at); length != 0)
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
}  // namespace Detection
