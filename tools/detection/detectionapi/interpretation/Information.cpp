/*
 * Keeps the state that records of different value types share: two texts, a type tag and a
 * verdict. Values stay in the derived classes, whose constructors call SetType when the default
 * tag does not fit.
 */
#include "detectionapi/interpretation/Information.h"

#include <utility>

#include "detectionapi/localization/LocalizedString.h"

Information::Information(std::string tagName, std::string descriptionString)
    : m_TagName(std::move(tagName)), m_DescriptionString(std::move(descriptionString))
{
}

Information::Information(std::string tagName) : m_TagName(std::move(tagName)) {}

Information::Information(const Information& other) = default;
Information& Information::operator=(const Information& other) = default;
Information::~Information() = default;

std::string Information::GetTagName() const { return m_TagName; }

// Looked up from the current tag name at every call, so SetTagName changes this text too; nothing
// is cached in the record.
std::string Information::GetDisplayString() const { return GetLocalizedString(m_TagName.c_str()); }

std::string Information::GetDescriptionString() const { return m_DescriptionString; }

void Information::SetTagName(std::string tagName) { m_TagName = std::move(tagName); }

void Information::SetDescriptionString(std::string descriptionString)
{
    m_DescriptionString = std::move(descriptionString);
}

// Stores the verdict as given; nothing is compared or computed here.
void Information::SetTestResult(ETestResult testResult) { m_TestResult = testResult; }

ETestResult Information::GetTestResult() const { return m_TestResult; }

EInformationType Information::GetType() const { return m_Type; }

void Information::SetType(EInformationType type) { m_Type = type; }
