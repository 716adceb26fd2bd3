#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/Information.h"

/// A record holding a text; type InformationTypeString; has no verdict rule.
class DETECTIONAPI_EXPORT InformationString : public Information
{
public:
    /// A record with a description.
    InformationString(std::string tagName, std::string descriptionString, std::string value);
    /// A record with an empty description.
    InformationString(std::string tagName, std::string value);
    /// Copies every field, the verdict included.
    InformationString(const InformationString& other);
    /// Copies every field, the verdict included.
    InformationString& operator=(const InformationString& other);
    ~InformationString();

    /// Does nothing: the verdict stays what was last stored.
    void Test() override;
    /// The value text.
    std::string GetValueString() override;

    /// The value text.
    std::string GetValue() const;

private:
    std::string m_Value;
};
