/*
 * Compiles the observer interface's special members into the library; without any fields, the
 * defaults suffice.
 */
#include "detectionapi/parameters/IParameterObserver.h"

IParameterObserver::IParameterObserver() = default;
IParameterObserver::IParameterObserver(const IParameterObserver&) = default;
IParameterObserver& IParameterObserver::operator=(const IParameterObserver&) = default;
IParameterObserver::~IParameterObserver() = default;
