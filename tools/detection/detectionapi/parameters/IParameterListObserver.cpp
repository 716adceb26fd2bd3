/*
 * Defines the interface's special members inside the library; it holds no data, so the defaults
 * are enough.
 */
#include "detectionapi/parameters/IParameterListObserver.h"

IParameterListObserver::IParameterListObserver() = default;
IParameterListObserver::IParameterListObserver(const IParameterListObserver&) = default;
IParameterListObserver& IParameterListObserver::operator=(const IParameterListObserver&) = default;
IParameterListObserver::~IParameterListObserver() = default;
