#pragma once

namespace Detection
{
class Application;
class IApplication;

// The one place that makes and destroys application objects, for the exported entry points:
// hosts cannot, since the constructors and destructors are protected.
class ApplicationLifetime
{
public:
    // A new application; the caller owns it until Destroy.
    static Application* Create();
    // Destroys application through its virtual destructor; null is ignored.
    static void Destroy(IApplication* application);
};
}  // namespace Detection
