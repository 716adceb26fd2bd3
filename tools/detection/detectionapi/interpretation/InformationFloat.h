#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/Information.h"

/// A record holding a 32-bit float; type InformationTypeNumber; has no verdict rule.
class DETECTIONAPI_EXPORT InformationFloat : public Information
{
public:
    /// A record with a description.
    InformationFloat(std::string tagName, std::string descriptionString, float value);
    /// A record with an empty description.
    InformationFloat(std::string tagName, float value);
    /// Copies every field, the verdict included.
    InformationFloat(const InformationFloat& other);
    /// Copies every field, the verdict included.
    InformationFloat& operator=(const InformationFloat& other);
    ~InformationFloat();

    /// Does nothing: the verdict stays what was last stored.
    void Test() override;
    /// The value rendered with "%f" (six decimals).
    std::string GetValueString() override;

    /// The value.
    float GetValue() const;

private:
    float m_Value;
};
