#pragma once

namespace Detection
{
class Application;

// The start guard of the started API. Its one piece of state, the instance pointer, is the
// process-wide application that StartDetectionAPI runs and the exported QueryInfo asks.
class ApplicationSingleton
{
public:
    // Clears the instance pointer. An instance that was there is not released here.
    ApplicationSingleton();

    // The instance, made first if there is none.
    static Application* GetInstance();
    // Destroys the instance, if there is one, and clears the pointer.
    static void ReleaseInstance();

private:
    static Application* ms_Instance;
};
}  // namespace Detection
