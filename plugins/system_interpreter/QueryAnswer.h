#pragma once

#include "detectionapi/core/ETestResult.h"

#include <vector>

class Information;

namespace SystemInterpreter
{
/// Answers a host's query for the record whose tag name is query: its description into the
/// first buffer, its value text into the second (each cut to fit its size, always terminated),
/// its verdict through result. Requirement records are searched before information records,
/// and the latest record of a tag wins, since a second run appends its records after the first
/// run's. For a tag no record has: two empty texts and TestNotEvaluated. Null buffers, sizes
/// below 1 and a null result pointer are left alone.
///
/// Every interpreter is asked with the same buffers and the records of all interpreters, so an
/// answer drawn from the whole lists agrees with any other interpreter that knows the tag.
void AnswerQuery(const char* query, char* description, int descriptionSize, char* value, int valueSize,
                 ETestResult* result, const std::vector<Information*>& requirements,
                 const std::vector<Information*>& information);
}  // namespace SystemInterpreter
