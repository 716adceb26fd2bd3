#include "detectionapi/frontend/internal/ApplicationSingleton.h"

#include "detectionapi/frontend/Application.h"
#include "detectionapi/frontend/internal/ApplicationLifetime.h"

namespace Detection
{
Application* ApplicationSingleton::ms_Instance = nullptr;

ApplicationSingleton::ApplicationSingleton()
{
    ms_Instance = nullptr;
}

Application* ApplicationSingleton::GetInstance()
{
    if (ms_Instance == nullptr)
        ms_Instance = ApplicationLifetime::Create();
    return ms_Instance;
}

void ApplicationSingleton::ReleaseInstance()
{
    // Cleared first, so that nothing reached while the application is torn down finds it.
    Application* const instance = ms_Instance;
    ms_Instance = nullptr;
    ApplicationLifetime::Destroy(instance);
}
}  // namespace Detection
