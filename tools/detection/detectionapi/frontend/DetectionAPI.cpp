/*
 * Exports the library's entry points with C linkage and forwards them to two kinds of application:
 * the process-wide one behind ApplicationSingleton, and those a host holds through its own
 * pointer. Every entry point takes the library's lock first, which also protects g_StartGuard.
 */
#include "detectionapi/frontend/DetectionAPI.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/frontend/Application.h"
#include "detectionapi/frontend/internal/ApplicationLifetime.h"
#include "detectionapi/frontend/internal/ApplicationSingleton.h"
#include "detectionapi/pluginmanager/internal/SettingsScope.h"

#include <memory>
#include <new>

namespace
{
// Set while the started API is open. Process-wide, under the library's lock.
std::unique_ptr<Detection::ApplicationSingleton> g_StartGuard;
}  // namespace

extern "C" {

void StartDetectionAPI(ETestResult* verdict, const char* logFilePath, const char* localizationFilePath)
{
    const Detection::LibraryLock lock;
    // An application left behind would keep its plug-in modules loaded for the rest of the
    // process, and the new run would load them a second time.
    Detection::ApplicationSingleton::ReleaseInstance();
    g_StartGuard.reset();
    // The ApplicationSingleton constructor sets the instance pointer to null, so it may run only
    // after ReleaseInstance; otherwise the old application would be lost undestroyed.
    g_StartGuard = std::make_unique<Detection::ApplicationSingleton>();
    // If this throws, verdict is left unwritten and the guard stays set, so CloseDetectionAPI
    // still releases the application.
    const ETestResult result =
        Detection::ApplicationSingleton::GetInstance()->BlindRun(logFilePath, localizationFilePath);
    if (verdict != nullptr)
        *verdict = result;
}

void CloseDetectionAPI()
{
    const Detection::LibraryLock lock;
    // An application made by QueryInfo while the API is closed is left alone here; the next start
    // releases it.
    if (g_StartGuard != nullptr)
        Detection::ApplicationSingleton::ReleaseInstance();
    g_StartGuard.reset();
}

void CreateApplication(Detection::IApplication** application)
{
    const Detection::LibraryLock lock;
    if (application == nullptr)
        return;
    // The pointer must hold null or a live application, never an uninitialized value. It is nulled
    // before Create, so a throw there leaves no pointer to the destroyed object.
    Detection::ApplicationLifetime::Destroy(*application);
    *application = nullptr;
    *application = Detection::ApplicationLifetime::Create();
}

void ReleaseApplication(Detection::IApplication** application)
{
    const Detection::LibraryLock lock;
    if (application == nullptr)
        return;
    Detection::ApplicationLifetime::Destroy(*application);
    *application = nullptr;
}

bool SetSettingsScope(const char* scope)
{
    const Detection::LibraryLock lock;
    if (scope == nullptr || scope[0] == '\0')
    {
        PluginManagerAPI::Internal::SettingsScope().clear();
        return true;
    }
    if (!PluginManagerAPI::Internal::IsValidSettingsScope(scope))
        return false;
    try
    {
        PluginManagerAPI::Internal::SettingsScope() = scope;
    }
    catch (const std::bad_alloc&)
    {
        // A failed assignment leaves the earlier scope in place, so false means unchanged here as
        // well.
        return false;
    }
    return true;
}

void QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer, int secondBufferSize,
               ETestResult* result)
{
    const Detection::LibraryLock lock;
    // An application made by this call has loaded no modules, and its record lists are empty.
    Detection::ApplicationSingleton::GetInstance()->QueryInfo(query, firstBuffer, firstBufferSize, secondBuffer,
                                                              secondBufferSize, result);
}
}
