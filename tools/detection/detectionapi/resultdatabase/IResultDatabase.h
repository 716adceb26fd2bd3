#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/DoubleZeroString.h"

#include <cstdint>
#include <string>

namespace Log
{
class Logger;
}

namespace Detection
{
/// Where tests store what they measured and interpreters read it. Every value is kept as text
/// under a key; a key may hold several values, in the order they were stored. Keys are never
/// given literally: each operation takes a printf key format whose conversions are filled by the
/// trailing arguments. Stored keys are folded to lower case; reads look the key up exactly as it
/// expands.
///
/// The order of the virtual operations is part of the contract with hosts and plug-in modules.
class DETECTIONAPI_EXPORT IResultDatabase
{
public:
    IResultDatabase();
    IResultDatabase(const IResultDatabase& other);
    IResultDatabase& operator=(const IResultDatabase& other);
    virtual ~IResultDatabase();

    /// Removes every key and value.
    virtual void Clear() = 0;

    /// Appends value as its decimal text, 0 to 255.
    virtual void SetUChar(const char* keyFormat, std::uint8_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its decimal text, -128 to 127.
    virtual void SetChar(const char* keyFormat, std::int8_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its decimal text.
    virtual void SetUShort(const char* keyFormat, std::uint16_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its decimal text.
    virtual void SetShort(const char* keyFormat, std::int16_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its decimal text.
    virtual void SetULong(const char* keyFormat, std::uint32_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its decimal text.
    virtual void SetLong(const char* keyFormat, std::int32_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its full decimal text.
    virtual void SetUInt64(const char* keyFormat, std::uint64_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value as its full decimal text.
    virtual void SetInt64(const char* keyFormat, std::int64_t value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value with 10 significant digits.
    virtual void SetFloat(const char* keyFormat, float value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends value with 20 significant digits.
    virtual void SetDouble(const char* keyFormat, double value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends "true" or "false".
    virtual void SetBool(const char* keyFormat, bool value, ...) DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Appends the text unchanged; an empty text is a value too.
    virtual void SetString(const char* keyFormat, const char* text, ...) DETECTIONAPI_PRINTF(2, 4) = 0;

    // Every read below throws ResultNotFoundException when the key holds no value and
    // ResultIndexOutOfBoundException when index is past its last value. Value 0 is the first
    // stored. A text is parsed for a leading number whatever stored it; no number reads as 0, and
    // a number too wide for the type keeps its low bits.

    /// The value as unsigned 8-bit.
    virtual std::uint8_t GetUChar(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as signed 8-bit.
    virtual std::int8_t GetChar(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as unsigned 16-bit.
    virtual std::uint16_t GetUShort(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as signed 16-bit.
    virtual std::int16_t GetShort(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as unsigned 32-bit.
    virtual std::uint32_t GetULong(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as signed 32-bit.
    virtual std::int32_t GetLong(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as unsigned 64-bit.
    virtual std::uint64_t GetUInt64(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as signed 64-bit.
    virtual std::int64_t GetInt64(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as float.
    virtual float GetFloat(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// The value as double.
    virtual double GetDouble(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// True only when the value is exactly "true".
    virtual bool GetBool(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// A copy of the value's text.
    virtual std::string GetString(const char* keyFormat, std::uint32_t index, ...) const DETECTIONAPI_PRINTF(2, 4) = 0;
    /// Every value of the key, in stored order; throws ResultNotFoundException for an absent key.
    virtual DoubleZeroString GetStringList(const char* keyFormat, ...) const DETECTIONAPI_PRINTF(2, 3) = 0;
    /// The number of values of the key; 0 for an absent key.
    virtual std::uint32_t GetCount(const char* keyFormat, ...) const DETECTIONAPI_PRINTF(2, 3) = 0;

    /// The whole content, one line "key<TAB>value\n" per value, keys in byte-wise order, values in
    /// stored order; empty for an empty database.
    virtual std::string Output() const = 0;
    /// Sends the same lines, one message each, to the logger at level 4 with an empty source.
    virtual void OutputToLog(Log::Logger* logger) const = 0;
};
}  // namespace Detection
