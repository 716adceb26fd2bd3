#pragma once

#include "detectionapi/pluginmanager/IPluginDescriptor.h"
#include "detectionapi/pluginmanager/PluginIterator.h"
#include "detectionapi/pluginmanager/PluginManager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A manager whose search patterns, load verdicts and responses the test chooses, and which
// records what the scan tells it.
class RecordingManager : public PluginManagerAPI::PluginManager
{
public:
    struct Outcome
    {
        std::string path;
        Error error;
    };

    ~RecordingManager() override
    {
        // Unloaded here, while this object is still whole, so that callbacks during the unload
        // still reach the recording override.
        Unload();
    }

    void AddPattern(const std::string& directory, const std::string& pattern, bool recursive = true)
    {
        patterns.emplace_back(PluginManagerAPI::SearchPattern(directory, pattern, recursive));
    }

    // The registered descriptors' names, walked the way every user of a manager walks them.
    std::vector<std::string> RegisteredNames()
    {
        std::vector<std::string> names;
        PluginManagerAPI::PluginIterator* iterator = CreateIterator();
        for (PluginManagerAPI::IPluginDescriptor* d = iterator->First(); d != nullptr; d = iterator->Next())
            names.emplace_back(d->GetName());
        ReleaseIterator(iterator);
        return names;
    }

    void UnregisterPlugin(PluginManagerAPI::IPlugin* object) override
    {
        unregistered.push_back(object);
        if (whenUnregistered)
            whenUnregistered();
        PluginManager::UnregisterPlugin(object);
    }

    using PluginManager::GetLibraryDirectory;

    std::vector<PluginManagerAPI::SearchPattern> patterns;
    int patternRequests = 0;
    std::function<bool(const std::string&)> decline = [](const std::string&) { return false; };
    std::function<ErrorResponse(const Outcome&)> respond = [](const Outcome&) { return Continue; };
    std::vector<std::string> begun;
    std::vector<Outcome> outcomes;
    std::vector<PluginManagerAPI::IPlugin*> unregistered;
    std::function<void()> whenUnregistered;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& list) override
    {
        ++patternRequests;
        for (const PluginManagerAPI::SearchPattern& pattern : patterns)
            list.Add(pattern);
    }

    bool OnBeginLoadDLL(std::string path) override
    {
        begun.push_back(path);
        return decline(path);
    }

    ErrorResponse OnEndLoadDLL(std::string path, Error error) override
    {
        outcomes.push_back(Outcome{path, error});
        return respond(outcomes.back());
    }
};
