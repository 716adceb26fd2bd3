#pragma once

#include "detectionapi/Export.h"

namespace Detection
{
class IResultDatabase;

/// How an interpreter module asks the tests for work: it writes "request.<name>" keys into the
/// result database, which tests read when they run (for example "request.graphics.probe" =
/// "deep"). Handed to the module's writeRequests hook (ModuleExtensions.h); it does not outlive
/// that call.
class DETECTIONAPI_EXPORT RequestWriter
{
public:
    /// Writes into database (not owned), which must outlive the writer.
    explicit RequestWriter(IResultDatabase& database);
    RequestWriter(const RequestWriter&) = delete;
    RequestWriter& operator=(const RequestWriter&) = delete;

    /// Appends value to the key "request.<name>" (keys are stored in lower case; a name written
    /// twice holds both values, in order). name is one or more parts joined by '.', each part
    /// ASCII letters, digits, '_' or '-'. False, with nothing written, for a null or malformed
    /// name or a null value.
    bool Write(const char* name, const char* value);

private:
    IResultDatabase& m_Database;
};
}  // namespace Detection
