#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/interpretation/InformationOsDefinition.h"

/// A record holding an operating system's name and version; type InformationTypeOs; has no
/// verdict rule.
class DETECTIONAPI_EXPORT InformationOs : public Information
{
public:
    /// A record with a description and the given definition.
    InformationOs(std::string tagName, std::string descriptionString, InformationOsDefinition value);
    /// Copies every field, the verdict included.
    InformationOs(const InformationOs& other);
    /// Copies every field, the verdict included.
    InformationOs& operator=(const InformationOs& other);
    ~InformationOs();

    /// Does nothing: the verdict stays what was last stored.
    void Test() override;
    /// The system's name.
    std::string GetValueString() override;

    /// The definition: name, major and minor version as constructed.
    InformationOsDefinition GetValue() const;

private:
    std::string m_Name;
    unsigned int m_Major;
    unsigned int m_Minor;
};
