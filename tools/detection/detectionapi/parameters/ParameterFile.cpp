/*
 * Extends the text parameter with a stored extensions text, leaving the binding and value handling
 * to ParameterString.
 */
#include "detectionapi/parameters/ParameterFile.h"

#include <utility>

ParameterFile::ParameterFile(std::string extensions, std::string* variable)
    : ParameterString(variable), m_Extensions(std::move(extensions))
{
}

ParameterFile::ParameterFile(const ParameterFile& other) = default;

ParameterFile& ParameterFile::operator=(const ParameterFile& other)
{
    // Takes over the binding, not the value: the overload taking a Parameter would write the file
    // name through the change protocol instead.
    ParameterString::operator=(static_cast<const ParameterString&>(other));
    m_Extensions = other.m_Extensions;
    return *this;
}

ParameterFile::~ParameterFile() = default;

ParameterType ParameterFile::Type() const
{
    return ParameterTypeFile;
}

void ParameterFile::operator=(const Parameter& other)
{
    ParameterString::operator=(other);
}

const std::string& ParameterFile::GetExtensions() const
{
    return m_Extensions;
}
