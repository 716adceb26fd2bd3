#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/ParameterString.h"

#include <string>

/// A text parameter holding a file name, with a text naming the acceptable file extensions,
/// which the library stores and hands out without interpreting. Type 7.
class DETECTIONAPI_EXPORT ParameterFile : public ParameterString
{
public:
    /// Bound to the variable, which it never owns; keeps a copy of the extensions.
    ParameterFile(std::string extensions, std::string* variable);
    /// Copies the base fields, the binding and the extensions.
    ParameterFile(const ParameterFile& other);
    /// Takes over only the binding and the extensions; identity, texts, flags and observers stay.
    ParameterFile& operator=(const ParameterFile& other);

    /// ParameterTypeFile.
    ParameterType Type() const override;
    /// From another file parameter: its file name, through the change protocol; else nothing.
    void operator=(const Parameter& other) override;

    /// The extensions given at construction.
    const std::string& GetExtensions() const;

protected:
    ~ParameterFile() override;

private:
    std::string m_Extensions;
};
