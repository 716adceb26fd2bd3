#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/Information.h"

/// A record holding a bool; type InformationTypeBool; has no verdict rule.
class DETECTIONAPI_EXPORT InformationBool : public Information
{
public:
    /// A record with a description.
    InformationBool(std::string tagName, std::string descriptionString, bool value);
    /// Copies every field, the verdict included.
    InformationBool(const InformationBool& other);
    /// Copies every field, the verdict included.
    InformationBool& operator=(const InformationBool& other);
    ~InformationBool();

    /// Does nothing: the verdict stays what was last stored.
    void Test() override;
    /// The localized word for "yes" when the value is true, for "no" when false (the key itself
    /// when the localization file has no entry).
    std::string GetValueString() override;

    /// The value.
    bool GetValue() const;

private:
    bool m_Value;
};
