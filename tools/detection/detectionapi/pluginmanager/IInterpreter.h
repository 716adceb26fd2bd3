#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"
#include "detectionapi/pluginmanager/IPluginInstance.h"

#include <vector>

class Information;
class ParameterList;

namespace Detection
{
class IResultDatabase;

/// One interpreter instance, made by its descriptor for one operation. What it must remember
/// between operations it keeps outside the instance.
class DETECTIONAPI_EXPORT IInterpreter : public IPluginInstance
{
public:
    IInterpreter();
    IInterpreter(const IInterpreter& other);
    IInterpreter& operator=(const IInterpreter& other);
    ~IInterpreter() override;

    /// The interpreter's settings, or null; the list must outlive the instance.
    virtual ParameterList* GetParameterList() = 0;
    /// Reads database and appends its records (which stay the plug-in's) to the requirement list
    /// and the information list.
    virtual void Interpret(const IResultDatabase* database, std::vector<Information*>* requirements,
                           std::vector<Information*>* information) = 0;
    /// Saves what the last interpretation found.
    virtual void SaveResults() = 0;
    /// Answers a host's query; the meaning of the six values is settled between the host and the
    /// interpreter. The two lists are copies of the application's.
    virtual void QueryInfo(const char* query, char* firstBuffer, int firstBufferSize, char* secondBuffer,
                           int secondBufferSize, ETestResult* result, std::vector<Information*> requirements,
                           std::vector<Information*> information) = 0;
    /// Writes the recommended video settings for what database holds; true when written.
    virtual bool WriteRecommendedVideoSettings(const IResultDatabase* database,
                                               std::vector<Information*>* requirements,
                                               std::vector<Information*>* information) = 0;
};
}  // namespace Detection
