#pragma once

#include <optional>
#include <string>
#include <utility>

namespace PluginCommon
{
/// A measured value, or the reason it could not be measured. The reason is stored under
/// "unknown.<key>" in place of the value, so a reader of the results learns why it is missing.
template <class T>
struct Measured
{
    std::optional<T> value;
    std::string why;  ///< set when value is empty

    static Measured Known(T known) { return Measured{std::move(known), std::string()}; }
    static Measured Unknown(std::string reason) { return Measured{std::nullopt, std::move(reason)}; }
};
}  // namespace PluginCommon
