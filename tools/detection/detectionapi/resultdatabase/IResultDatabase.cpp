/*
 * Defines the interface's constructors, assignment and destructor out of line, so the exported
 * class has one definition of each.
 */
#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace Detection
{
IResultDatabase::IResultDatabase() = default;
IResultDatabase::IResultDatabase(const IResultDatabase&) = default;
IResultDatabase& IResultDatabase::operator=(const IResultDatabase&) = default;
IResultDatabase::~IResultDatabase() = default;
}  // namespace Detection
