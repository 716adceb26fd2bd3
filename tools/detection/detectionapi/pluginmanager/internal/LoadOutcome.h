#pragma once

#include "detectionapi/pluginmanager/PluginManager.h"

#include <string>

namespace Log
{
class Logger;
}

namespace PluginManagerAPI
{
namespace Internal
{
/// What the test and the interpreter manager do with the outcome of one module file, in their
/// OnEndLoadDLL: log the warnings the load left (identities refused), and for a failed file log
/// the file and why it failed, then throw DLLLoadFailedException. source names the manager in
/// the log; a null logger logs nothing. Returns normally only for a file that loaded.
void ReportModuleLoad(const PluginManager* manager, Log::Logger* logger, const char* source, const std::string& path,
                      PluginManager::Error error);
}  // namespace Internal
}  // namespace PluginManagerAPI
