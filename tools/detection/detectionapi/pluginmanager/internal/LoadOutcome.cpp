#include "detectionapi/pluginmanager/internal/LoadOutcome.h"

#include "detectionapi/log/Logger.h"
#include "detectionapi/pluginmanager/DLLLoadFailedException.h"
#include "detectionapi/pluginmanager/internal/LoadNotes.h"

namespace PluginManagerAPI
{
namespace Internal
{
void ReportModuleLoad(const PluginManager* manager, Log::Logger* logger, const char* source, const std::string& path,
                      PluginManager::Error error)
{
    LoadNotes& notes = LoadNotes::Of(manager);
    if (logger != nullptr)
    {
        for (const std::string& warning : notes.TakeWarnings())
            logger->Log(2, source, "%s", warning.c_str());
    }
    if (error == PluginManager::NoError)
        return;
    if (logger != nullptr)
    {
        logger->Log(source, "Failed to load the following dll: %s", path.c_str());
        if (!notes.failure.empty())
            logger->Log(2, source, "Cannot load %s: %s", path.c_str(), notes.failure.c_str());
    }
    throw Detection::DLLLoadFailedException(path);
}
}  // namespace Internal
}  // namespace PluginManagerAPI
