#pragma once

#include "detectionapi/Export.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace Detection
{
/// A key format expanded with a caller's trailing arguments. Short keys stay on the stack; the
/// expansion must be shorter than the format plus `extra` characters to count as a key at all.
class ExpandedKey
{
public:
    /// Expands format with a copy of *args (the caller's list stays usable). An expansion that
    /// does not fit is kept only when keepOverlong is set.
    ExpandedKey(const char* format, va_list* args, std::size_t extra, bool keepOverlong = false)
        DETECTIONAPI_PRINTF(2, 0);

    ExpandedKey(const ExpandedKey&) = delete;
    ExpandedKey& operator=(const ExpandedKey&) = delete;

    /// Whether the expansion is within the limit.
    bool Fits() const { return m_Fits; }
    /// The expanded text; empty for an over-long key unless it was kept.
    std::string_view View() const { return std::string_view(m_Data, m_Length); }
    /// Folds the letters A to Z to lower case, leaving every other byte as it is.
    void FoldToLowerCase();

private:
    char m_Stack[256];
    std::string m_Heap;
    char* m_Data;
    std::size_t m_Length;
    bool m_Fits;
};
}  // namespace Detection
