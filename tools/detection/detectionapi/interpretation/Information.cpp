#include "detectionapi/interpretation/Information.h"

#include <utility>

#include "detectionapi/localization/LocalizedString.h"

Information::Information(std::string tagName, std::string descriptionString)
    : m_tagName(std::move(tagName)), m_descriptionString(std::move(descriptionString))
{
}

Information::Information(std::string tagName) : m_tagName(std::move(tagName)) {}

Information::Information(const Information& other) = default;
Information& Information::operator=(const Information& other) = default;
Information::~Information() = default;

std::string Information::GetTagName() const { return m_tagName; }

std::string Information::GetDisplayString() const { return GetLocalizedString(m_tagName.c_str()); }

std::string Information::GetDescriptionString() const { return m_descriptionString; }

void Information::SetTagName(std::string tagName) { m_tagName = std::move(tagName); }

void Information::SetDescriptionString(std::string descriptionString)
{
    m_descriptionString = std::move(descriptionString);
}

void Information::SetTestResult(ETestResult testResult) { m_testResult = testResult; }

ETestResult Information::GetTestResult() const { return m_testResult; }

EInformationType Information::GetType() const { return m_type; }

void Information::SetType(EInformationType type) { m_type = type; }
