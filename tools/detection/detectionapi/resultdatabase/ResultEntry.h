#pragma once

#include <string>
#include <vector>

namespace Detection
{
/// One key of a result database with every value stored under it, texts exactly as stored.
struct ResultEntry
{
    std::string key;                  ///< as stored (the library's store keeps keys in lower case)
    std::vector<std::string> values;  ///< in stored order; an empty text is a value too
};
}  // namespace Detection
