#include "Smbios.h"

#include <cstdint>

namespace SystemTests
{
namespace
{
constexpr std::size_t HeaderSize = 8;

// The strings of a structure follow its formatted area, each ended by a zero byte, the set by a
// second one; number 1 is the first, 0 means none.
std::string StringOf(const unsigned char* strings, std::size_t size, unsigned int number)
{
    if (number == 0)
        return std::string();
    std::size_t start = 0;
    for (unsigned int i = 1; start < size; ++i)
    {
        std::size_t end = start;
        while (end < size && strings[end] != 0)
            ++end;
        if (end == start)
            return std::string();  // the set's end
        if (i == number)
            return std::string(reinterpret_cast<const char*>(strings + start), end - start);
        start = end + 1;
    }
    return std::string();
}
}  // namespace

std::optional<SmbiosNames> ParseSmbios(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || size < HeaderSize)
        return std::nullopt;
    const std::uint32_t length = static_cast<std::uint32_t>(data[4]) | static_cast<std::uint32_t>(data[5]) << 8 |
                                 static_cast<std::uint32_t>(data[6]) << 16 | static_cast<std::uint32_t>(data[7]) << 24;
    if (length > size - HeaderSize)
        return std::nullopt;
    const unsigned char* table = data + HeaderSize;
    SmbiosNames names;
    std::size_t at = 0;
    while (at + 4 <= length)
    {
        const unsigned int type = table[at];
        const std::size_t formatted = table[at + 1];
        if (formatted < 4 || at + formatted > length)
            break;
        // The strings run to the first pair of zero bytes after the formatted area.
        std::size_t end = at + formatted;
        while (end + 1 < length && !(table[end] == 0 && table[end + 1] == 0))
            ++end;
        if (end + 1 >= length)
            break;
        const unsigned char* strings = table + at + formatted;
        const std::size_t stringsSize = end + 2 - (at + formatted);
        if (type == 0 && formatted > 4)
            names.firmwareVendor = StringOf(strings, stringsSize, table[at + 4]);
        if (type == 1 && formatted > 5)
        {
            names.systemVendor = StringOf(strings, stringsSize, table[at + 4]);
            names.productName = StringOf(strings, stringsSize, table[at + 5]);
        }
        if (type == 127)
            break;
        at = end + 2;
    }
    return names;
}
}  // namespace SystemTests
