#include "detectionapi/interpretation/Information.h"

#include <utility>

#include "detectionapi/interpretation/internal/DescriptionStore.h"
#include "detectionapi/localization/LocalizedString.h"

Information::Information(std::string tagName, std::string descriptionString)
    : m_TagName(std::move(tagName)), m_DescriptionString(std::move(descriptionString))
{
}

Information::Information(std::string tagName) : m_TagName(std::move(tagName)) {}

// A copy shows what the original shows.
Information::Information(const Information& other)
    : m_TagName(other.m_TagName),
      m_DescriptionString(other.m_DescriptionString),
      m_Type(other.m_Type),
      m_TestResult(other.m_TestResult)
{
    InterpretationInternal::CopyDescription(other, *this);
}

Information& Information::operator=(const Information& other)
{
    m_TagName = other.m_TagName;
    m_DescriptionString = other.m_DescriptionString;
    m_Type = other.m_Type;
    m_TestResult = other.m_TestResult;
    InterpretationInternal::CopyDescription(other, *this);
    return *this;
}

Information::~Information() { InterpretationInternal::ForgetDescription(*this); }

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
