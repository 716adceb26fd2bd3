#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/pluginmanager/IInterpreterDescriptor.h"
#include "detectionapi/pluginmanager/IPluginDLL.h"

namespace Detection
{
/// The module interface of an interpreter module. It reports the interface version and needs no
/// set-up or clean-up of its own; the module says what it offers.
class DETECTIONAPI_EXPORT IInterpreterDLL : public PluginManagerAPI::IPluginDLL
{
public:
    IInterpreterDLL();
    IInterpreterDLL(const IInterpreterDLL& other);
    IInterpreterDLL& operator=(const IInterpreterDLL& other);
    ~IInterpreterDLL() override;

    /// 110.
    unsigned int GetAPIVersion() const override;
    /// How many interpreter descriptors the module offers.
    unsigned int GetDescriptorCount() override = 0;
    /// The interpreter descriptor at index; null is allowed and skipped.
    IInterpreterDescriptor* GetDescriptor(unsigned int index) override = 0;
    /// Does nothing.
    void Initialize() override;
    /// Does nothing.
    void ShutDown() override;
};
}  // namespace Detection
