#pragma once

#include "RecordingManager.h"
#include "fixtures/Journal.h"

#include <map>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

// The fixture modules' scenario directories, built by the test suite.
inline std::string Scenario(const std::string& name)
{
    return std::string(FIXTURE_SCENARIOS) + "/" + name;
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

    // The outcomes of the last scans as paths relative to the scenario directory root.
    Strings RelativePaths() const
    {
        const std::string root = std::string(FIXTURE_SCENARIOS) + "/";
        Strings paths;
        for (const Outcome& outcome : outcomes)
            paths.push_back(outcome.path.compare(0, root.size(), root) == 0 ? outcome.path.substr(root.size())
                                                                            : outcome.path);
        return paths;
    }
};
