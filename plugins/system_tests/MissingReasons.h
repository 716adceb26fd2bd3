#pragma once

#include <map>
#include <string>

namespace SystemTests
{
/// Why the values of one measurement that stayed empty are missing, by result key. Stored as the
/// "unknown.<key>" results (UnknownReason.h) for every key that has no value.
struct MissingReasons
{
    /// The reason of every key without one of its own: one cause (a file, a system) for the group.
    std::string all;
    std::map<std::string, std::string> byKey;

    void Set(const std::string& key, const std::string& reason) { byKey[key] = reason; }

    /// The reason for key: its own, else the group's, else that the system did not tell.
    std::string For(const std::string& key) const
    {
        const auto it = byKey.find(key);
        if (it != byKey.end())
            return it->second;
        return all.empty() ? std::string("not reported by the system") : all;
    }
};
}  // namespace SystemTests
