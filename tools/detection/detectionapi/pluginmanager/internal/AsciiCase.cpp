/*
 * Folds and orders text by ASCII letters only, whatever the locale; other bytes, such as those of
 * UTF-8 sequences, stay unchanged.
 */
#include "detectionapi/pluginmanager/internal/AsciiCase.h"

#include <algorithm>

namespace PluginManagerAPI
{
namespace Internal
{
namespace
{
unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string ToLowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    return text;
}

bool LessIgnoringCase(const std::string& left, const std::string& right)
{
    const auto lowerLess = [](char a, char b) {
        // Comparing as unsigned puts bytes above 127 after ASCII even where char is signed.
        return LowerAscii(static_cast<unsigned char>(a)) < LowerAscii(static_cast<unsigned char>(b));
    };
    if (std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), lowerLess))
        return true;
    if (std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end(), lowerLess))
        return false;
    // Names that differ only by case fall back to byte order, so "A.dll" (65) precedes "a.dll"
    // (97) and sorting stays deterministic.
    return left < right;
}
}  // namespace Internal
}  // namespace PluginManagerAPI
