/*
 * Measures the size, free space and kind of the storage behind a path, and finds the working
 * directory. MeasureStorage runs MeasureAt, which can first climb to an existing directory with
 * NearestExisting, then queries the space there and asks StorageKind for the kind. What fails on
 * the way is returned as a reason in the result's missing.
 */
#include "StorageInfo.h"

#include <filesystem>
#include <system_error>

namespace SystemTests
{
namespace
{
constexpr std::uintmax_t MiB = 1024 * 1024;
}

std::string NearestExisting(const std::string& path)
{
    std::error_code error;
    std::filesystem::path place = std::filesystem::absolute(path, error);
    if (error)
        return std::string();
    place = place.lexically_normal();
    for (;;)
    {
        // With only "/srv" present, "/srv/new/data" is tried first, then "/srv/new", then "/srv",
        // which is returned. A place that cannot be queried counts as not existing, and the climb
        // goes on.
        if (std::filesystem::exists(place, error))
            return place.string();
        // Only a root is left, and it does not exist either, so there is nowhere further to climb.
        if (!place.has_relative_path())
            return std::string();
        // "/a/b/" normalizes to a trailing empty name: its parent is "/a/b" itself.
        std::filesystem::path parent = place.parent_path();
        if (parent == place)
            return std::string();
        place = parent;
    }
}

namespace
{
StorageInfo MeasureAt(const std::string& path, const std::string& kindKey, bool atNearestParent)
{
    StorageInfo info;
    // The result keeps the path asked for, even when a parent is measured in its place.
    info.path = path;
    const std::string place = atNearestParent ? NearestExisting(path) : path;
    if (place.empty())
    {
        info.missing.all = path + ": no part of the path exists";
        return info;
    }
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(place, error);
    // A failed query answers -1 in every field; an unknown field alone is -1 as well.
    constexpr std::uintmax_t unknown = static_cast<std::uintmax_t>(-1);
    if (error)
    {
        info.missing.all = place + ": " + error.message();
        return info;
    }
    // Division rounds down to whole MiB, so less than 1 MiB free is stored as 0, which is distinct
    // from empty.
    if (space.capacity != unknown)
        info.totalMiB = space.capacity / MiB;
    if (space.available != unknown)
        info.freeMiB = space.available / MiB;
    std::string whyNoKind;
    info.kind = StorageKind(place, &whyNoKind);
    // An empty kindKey means the caller wants no separate reason for the kind.
    if (!info.kind && !kindKey.empty())
        info.missing.Set(kindKey, whyNoKind);
    return info;
}
}  // namespace

StorageInfo MeasureStorage(const std::string& path, const std::string& kindKey, bool atNearestParent)
{
    // The error_code arguments do not cover the conversions between strings and paths, which can
    // throw on their own.
    try
    {
        return MeasureAt(path, kindKey, atNearestParent);
    }
    catch (const std::system_error& error)  // a path the system's code page cannot convert (Windows)
    {
        StorageInfo info;
        info.path = path;
        info.missing.all = path + ": " + error.what();
        return info;
    }
}

std::optional<std::string> WorkingDirectory(std::string* whyMissing)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::current_path(error);
    // The reason is written only on failure, and whyMissing may be null.
    if (error || path.empty())
    {
        if (whyMissing != nullptr)
            *whyMissing = "working directory: " + (error ? error.message() : std::string("empty"));
        return std::nullopt;
    }
    return path.string();
}
}  // namespace SystemTests
