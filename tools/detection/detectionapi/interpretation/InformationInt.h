#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/Information.h"

/// A record holding a signed 32-bit integer; type InformationTypeNumber; has no verdict rule.
class DETECTIONAPI_EXPORT InformationInt : public Information
{
public:
    /// A record with a description.
    InformationInt(std::string tagName, std::string descriptionString, int value);
    /// A record with an empty description.
    InformationInt(std::string tagName, int value);
    /// Copies every field, the verdict included.
    InformationInt(const InformationInt& other);
    /// Copies every field, the verdict included.
    InformationInt& operator=(const InformationInt& other);
    ~InformationInt();

    /// Does nothing: the verdict stays what was last stored.
    void Test() override;
    /// The value rendered with "%d".
    std::string GetValueString() override;

    /// The value.
    int GetValue() const;

private:
    int m_Value;
};
