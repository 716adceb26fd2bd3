#pragma once

#include "detectionapi/pluginmanager/SearchPattern.h"
#include "detectionapi/testexecution/TestManager.h"

#include <string>

// A test manager that a test may make and destroy, whose protected operations it may call, and
// which scans only the directory the test names (none by default, so that directly registered
// fixtures are all it sees).
class TestableManager : public Detection::TestManager
{
public:
    TestableManager() = default;
    ~TestableManager() override = default;

    using TestManager::FindCycleDependency;
    using TestManager::NotifyObservers;

    // The patterns the manager itself would scan.
    PluginManagerAPI::SearchPatternList OwnSearchPatterns()
    {
        PluginManagerAPI::SearchPatternList list;
        TestManager::GetSearchPatterns(list);
        return list;
    }

    std::string scanDirectory;
    bool ownPatterns = false;  ///< scan what the manager itself would, scanDirectory aside

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& list) override
    {
        if (ownPatterns)
            TestManager::GetSearchPatterns(list);
        else if (!scanDirectory.empty())
            list.Add(PluginManagerAPI::SearchPattern(scanDirectory, "*.tst", true));
    }
};
