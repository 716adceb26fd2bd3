#pragma once

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"
#include "detectionapi/resultdatabase/ResultEntry.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Detection
{
/// The library's own result store: an ordered map from key to the key's values, keys compared
/// byte-wise. Every store renders its value and funnels through SetValueV; GetString copies the
/// text through GetValueV, the typed reads parse the same text in place.
class ResultDatabase : public IResultDatabase
{
public:
    ResultDatabase();
    ~ResultDatabase() override;

    void Clear() override;

    void SetUChar(const char* keyFormat, std::uint8_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetChar(const char* keyFormat, std::int8_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetUShort(const char* keyFormat, std::uint16_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetShort(const char* keyFormat, std::int16_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetULong(const char* keyFormat, std::uint32_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetLong(const char* keyFormat, std::int32_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetUInt64(const char* keyFormat, std::uint64_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetInt64(const char* keyFormat, std::int64_t value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetFloat(const char* keyFormat, float value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetDouble(const char* keyFormat, double value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetBool(const char* keyFormat, bool value, ...) override DETECTIONAPI_PRINTF(2, 4);
    void SetString(const char* keyFormat, const char* text, ...) override DETECTIONAPI_PRINTF(2, 4);

    std::uint8_t GetUChar(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::int8_t GetChar(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::uint16_t GetUShort(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::int16_t GetShort(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::uint32_t GetULong(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::int32_t GetLong(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::uint64_t GetUInt64(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::int64_t GetInt64(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    float GetFloat(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    double GetDouble(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    bool GetBool(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    std::string GetString(const char* keyFormat, std::uint32_t index, ...) const override DETECTIONAPI_PRINTF(2, 4);
    DoubleZeroString GetStringList(const char* keyFormat, ...) const override DETECTIONAPI_PRINTF(2, 3);
    std::uint32_t GetCount(const char* keyFormat, ...) const override DETECTIONAPI_PRINTF(2, 3);

    std::string Output() const override;
    void OutputToLog(Log::Logger* logger) const override;

    /// Every key with its values, keys in the listing's byte-wise order. Unlike the listing this
    /// is exact for every text: a value holding a tab or a line break stays one value.
    std::vector<ResultEntry> Entries() const;

protected:
    /// Appends text under the expanded, lower-cased key; stores nothing for an over-long key.
    virtual void SetValueV(const char* keyFormat, const char* text, va_list* args) DETECTIONAPI_PRINTF(2, 0);
    /// A copy of value number index of the key as expanded; empty for an over-long key.
    virtual std::string GetValueV(const char* keyFormat, std::uint32_t index, va_list* args) const
        DETECTIONAPI_PRINTF(2, 0);

private:
    /// The text GetValueV copies, read in place: the typed reads parse it without a copy.
    const char* FindValue(const char* keyFormat, std::uint32_t index, va_list* args) const DETECTIONAPI_PRINTF(2, 0);
    const DoubleZeroString& ListValues(const char* keyFormat, va_list* args) const DETECTIONAPI_PRINTF(2, 0);
    std::uint32_t CountValues(const char* keyFormat, va_list* args) const DETECTIONAPI_PRINTF(2, 0);

    std::map<std::string, DoubleZeroString, std::less<>> m_Results;
    // The length of the listing, kept up by every store: measuring it in Output would walk every
    // key once more, scattered through memory as the keys are, before the listing walks them.
    std::size_t m_ListingSize = 0;
};
}  // namespace Detection
