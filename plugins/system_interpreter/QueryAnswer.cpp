/*
 * Looks up one record by its tag name and copies its texts and verdict to the caller. AnswerQuery
 * searches each list through FindLatest and passes the outcome through CopyBounded; a failed
 * search takes the same path with empty texts.
 */
#include "QueryAnswer.h"

#include "detectionapi/interpretation/Information.h"

#include <cstring>
#include <string>

namespace SystemInterpreter
{
namespace
{
void CopyBounded(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size < 1)
        return;
    // One byte is held back for the terminator: a size of 4 stores at most 3 characters.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

Information* FindLatest(const std::vector<Information*>& records, const std::string& tag)
{
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (*it != nullptr && (*it)->GetTagName() == tag)
            return *it;
    return nullptr;
}
}  // namespace

void AnswerQuery(const char* query, char* description, int descriptionSize, char* value, int valueSize,
                 ETestResult* result, const std::vector<Information*>& requirements,
                 const std::vector<Information*>& information)
{
    // Stays null for a null query as well as an unknown tag, so the outputs are reset instead of
    // keeping old content.
    Information* record = nullptr;
    if (query != nullptr)
    {
        record = FindLatest(requirements, query);
        if (record == nullptr)
            record = FindLatest(information, query);
    }
    CopyBounded(record != nullptr ? record->GetDescriptionString() : std::string(), description, descriptionSize);
    CopyBounded(record != nullptr ? record->GetValueString() : std::string(), value, valueSize);
    if (result != nullptr)
        *result = record != nullptr ? record->GetTestResult() : TestNotEvaluated;
}
}  // namespace SystemInterpreter
