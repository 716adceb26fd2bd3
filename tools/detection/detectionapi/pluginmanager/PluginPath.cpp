// Development plug-in folders: searched after the library's own tree when an environment
// variable names them, so that a plug-in can be tried without copying it below the library.
#include "detectionapi/pluginmanager/PluginManager.h"

#include "detectionapi/platform/Environment.h"

namespace PluginManagerAPI
{
void PluginManager::AddPluginPathPatterns(SearchPatternList& list, const std::string& pattern)
{
    std::string text;
    if (!Platform::GetEnvironmentText("DETECTIONAPI_PLUGIN_PATH", text))
        return;
    const char separator = Platform::PathListSeparator();
    for (std::size_t begin = 0; begin <= text.size();)
    {
        std::size_t end = text.find(separator, begin);
        if (end == std::string::npos)
            end = text.size();
        // An empty element would mean the working directory to the loader's search path; here it
        // means nothing, so that a stray separator never makes the working directory a source.
        if (end > begin)
            list.Add(SearchPattern(text.substr(begin, end - begin), pattern, true));
        begin = end + 1;
    }
}
}  // namespace PluginManagerAPI
