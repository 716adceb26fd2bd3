#pragma once

#include <string>

#include "detectionapi/Export.h"
#include "detectionapi/core/ETestResult.h"
#include "detectionapi/interpretation/EInformationType.h"

/// Abstract base of every information and requirement record: a tag name, a description, a type
/// tag, a verdict and a typed value with a display text.
///
/// The destructor is deliberately not virtual: plug-in modules compiled against this class rely
/// on Test() and GetValueString() being its first two virtual slots. A record is destroyed
/// through its own class by the module that made it; never delete one through Information*.
///
/// Ownership: a record belongs to the interpreter that made it. A host holds pointers only: they
/// stay valid until the application that ran the interpreter is released (ReleaseApplication),
/// never longer, though a record may live on while another application keeps its module loaded.
///
/// Telling the classes apart: GetType() serves several classes with one value (see
/// EInformationType: InformationInt and InformationFloat share InformationTypeNumber,
/// RequirementInt and RequirementIntAlternate InformationTypeRequirementInt, the two
/// MinimumRecommendedRequirementInt forms InformationTypeMinimumRecommendedInt, InformationBool and
/// RequirementBool InformationTypeBool, InformationOs and RequirementOs InformationTypeOs). Use
/// dynamic_cast to the class where the exact class matters, or, better, the record description
/// (GetRecordDescription in RecordDescription.h: value and levels as numbers, unit, group), which
/// needs no class at all. Whether a record is a requirement is told by the list it came in.
///
/// Threads: like every exported call, the calls of a record are meant for the thread that drives
/// its application; the library's lock is not taken by these small accessors.
class DETECTIONAPI_EXPORT Information
{
public:
    /// Sets the tag name and the description; type InformationTypeNumber, verdict TestNotEvaluated.
    Information(std::string tagName, std::string descriptionString);
    /// Sets the tag name with an empty description; type InformationTypeNumber, verdict TestNotEvaluated.
    explicit Information(std::string tagName);
    /// Copies the tag name, description, type and verdict, and the record description
    /// (RecordDescription.h) stored for other.
    Information(const Information& other);
    /// Copies the tag name, description, type and verdict, and the record description
    /// (RecordDescription.h) stored for other; none when other has none.
    Information& operator=(const Information& other);
    /// Drops the record description stored for this record.
    ~Information();

    /// Computes the verdict and stores it as the test result (records without a rule do nothing).
    virtual void Test() = 0;
    /// The value as display text.
    virtual std::string GetValueString() = 0;

    /// The tag name: identifies the item and is the localization key of its display string.
    std::string GetTagName() const;
    /// The localized text of the tag name, or the tag name itself when there is no entry for it.
    std::string GetDisplayString() const;
    /// The description; empty unless a constructor or SetDescriptionString set it.
    std::string GetDescriptionString() const;
    /// Replaces the tag name.
    void SetTagName(std::string tagName);
    /// Replaces the description.
    void SetDescriptionString(std::string descriptionString);
    /// Replaces the stored verdict.
    void SetTestResult(ETestResult testResult);
    /// The stored verdict; TestNotEvaluated until Test() or SetTestResult() stores another.
    ETestResult GetTestResult() const;
    /// The type tag the constructors set.
    EInformationType GetType() const;

protected:
    /// Lets a derived constructor store the type tag of its class.
    void SetType(EInformationType type);

private:
    std::string m_TagName;
    std::string m_DescriptionString;
    EInformationType m_Type = InformationTypeNumber;
    ETestResult m_TestResult = TestNotEvaluated;
};
