/*
 * Creates and deletes applications through its friendship with Application; destroying null does
 * nothing.
 */
#include "detectionapi/frontend/internal/ApplicationLifetime.h"

#include "detectionapi/frontend/Application.h"

namespace Detection
{
Application* ApplicationLifetime::Create()
{
    return new Application();
}

void ApplicationLifetime::Destroy(IApplication* application)
{
    delete application;
}
}  // namespace Detection
