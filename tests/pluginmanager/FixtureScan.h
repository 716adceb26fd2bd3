#pragma once

#include "RecordingManager.h"
#include "fixtures/Journal.h"

#include "support/PlatformRules.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

// The fixture modules' scenario directories, built by the test suite.
inline std::string Scenario(const std::string& name)
{
    return std::string(FIXTURE_SCENARIOS) + "/" + name;
}

// A file below the scenario root, written '/'-separated as in the tables, as the manager reports
// it: the scenario directory as given to the pattern, then the platform's separator; on Windows
// every searched folder is lower-cased (the names of files found in them keep their case).
inline std::string Reported(const std::string& relative)
{
    const std::size_t file = relative.rfind('/');
    std::string reported = PlatformRules::Folded(std::string(FIXTURE_SCENARIOS) + "/" + relative.substr(0, file));
    const std::size_t root = std::string(FIXTURE_SCENARIOS).size() + 1;
    std::replace(reported.begin() + static_cast<std::ptrdiff_t>(root), reported.end(), '/',
                 PlatformRules::kThis.separator);
    return reported + PlatformRules::kThis.separator + relative.substr(file + 1);
}

// The file name at the end of a reported path.
inline std::string FileNameOf(const std::string& path)
{
    return path.substr(path.rfind(PlatformRules::kThis.separator) + 1);
}

// A manager over fixture scenarios that writes its own callbacks into the fixtures' journal as
// "<name>.UnregisterPlugin", so that they appear in order with the modules' calls.
class FixtureManager : public RecordingManager
{
public:
    explicit FixtureManager(const std::string& name = "manager")
    {
        whenUnregistered = [name] { FixtureJournal::Record(name + ".UnregisterPlugin"); };
    }
    ~FixtureManager() override { Unload(); }

    // The outcomes of the last scans as paths relative to the scenario directory root,
    // '/'-separated on every platform.
    Strings RelativePaths() const
    {
        const std::string root = PlatformRules::Folded(std::string(FIXTURE_SCENARIOS)) + "/";
        Strings paths;
        for (const Outcome& outcome : outcomes)
        {
            std::string path = outcome.path.compare(0, root.size(), root) == 0 ? outcome.path.substr(root.size())
                                                                               : outcome.path;
            std::replace(path.begin(), path.end(), PlatformRules::kThis.separator, '/');
            paths.push_back(path);
        }
        return paths;
    }
};
