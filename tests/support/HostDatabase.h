/*
 * Keeps detection results in memory as text, so that a test can read them back or inspect them
 * directly. Setters expand the printf-style key, turn the value into text and append it to that
 * key's list; getters expand the key the same way, pick one text by index and parse it back into
 * the requested type. The type that was stored is not remembered, so setter and getter have to
 * agree on it. Both output operations share one line format, and only clearing and logging leave a
 * trace in the journal.
 */
#pragma once

#include "detectionapi/log/Logger.h"
#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/resultdatabase/IResultDatabase.h"
#include "detectionapi/resultdatabase/ResultDBException.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"  // narrow value types before the trailing arguments
#endif

/// A result database that a host brings along: values as text under their expanded keys (not
/// case-folded, unlike the library's store), and a journal of the calls that clear or list it.
/// Outlives every application it is given to.
class HostDatabase : public Detection::IResultDatabase
{
public:
    // Values under one key stay in the order they were set, and a getter's index counts along that
    // order from 0.
    std::map<std::string, std::vector<std::string>> values;
    std::vector<std::string> journal;

    void Clear() override
    {
        // The journal itself survives clearing, so calls made before and after it can be compared.
        journal.push_back("Clear");
        values.clear();
    }

// The text argument is an expression evaluated inside the generated method, where value is in
// scope. Setting a key again appends instead of replacing: two calls with the same key fill
// indexes 0 and 1.
#define HOST_DATABASE_SET(Name, Type, text)                    \
    void Name(const char* keyFormat, Type value, ...) override \
    {                                                          \
        va_list args;                                          \
        va_start(args, value);                                 \
        const std::string key = Expand(keyFormat, args);       \
        va_end(args);                                          \
        values[key].push_back(text);                           \
    }
    // The 8-bit types are promoted to int by std::to_string, so 200 is stored as "200" and not as
    // one character. Floating-point values keep six decimals: 0.1234567 becomes "0.123457".
    HOST_DATABASE_SET(SetUChar, std::uint8_t, std::to_string(value))
    HOST_DATABASE_SET(SetChar, std::int8_t, std::to_string(value))
    HOST_DATABASE_SET(SetUShort, std::uint16_t, std::to_string(value))
    HOST_DATABASE_SET(SetShort, std::int16_t, std::to_string(value))
    HOST_DATABASE_SET(SetULong, std::uint32_t, std::to_string(value))
    HOST_DATABASE_SET(SetLong, std::int32_t, std::to_string(value))
    HOST_DATABASE_SET(SetUInt64, std::uint64_t, std::to_string(value))
    HOST_DATABASE_SET(SetInt64, std::int64_t, std::to_string(value))
    HOST_DATABASE_SET(SetFloat, float, std::to_string(value))
    HOST_DATABASE_SET(SetDouble, double, std::to_string(value))
    HOST_DATABASE_SET(SetBool, bool, std::string(value ? "true" : "false"))
    HOST_DATABASE_SET(SetString, const char*, std::string(value))
#undef HOST_DATABASE_SET

#define HOST_DATABASE_GET(Name, Type, parse)                                \
    Type Name(const char* keyFormat, std::uint32_t index, ...) const override \
    {                                                                       \
        va_list args;                                                       \
        va_start(args, index);                                              \
        const std::string key = Expand(keyFormat, args);                    \
        va_end(args);                                                       \
        const std::string& text = Value(key, index);                        \
        return static_cast<Type>(parse);                                    \
    }
    HOST_DATABASE_GET(GetUChar, std::uint8_t, std::strtoull(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetChar, std::int8_t, std::strtoll(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetUShort, std::uint16_t, std::strtoull(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetShort, std::int16_t, std::strtoll(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetULong, std::uint32_t, std::strtoull(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetLong, std::int32_t, std::strtoll(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetUInt64, std::uint64_t, std::strtoull(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetInt64, std::int64_t, std::strtoll(text.c_str(), nullptr, 10))
    HOST_DATABASE_GET(GetFloat, float, std::strtod(text.c_str(), nullptr))
    HOST_DATABASE_GET(GetDouble, double, std::strtod(text.c_str(), nullptr))
    HOST_DATABASE_GET(GetBool, bool, text == "true")
    HOST_DATABASE_GET(GetString, std::string, text)
#undef HOST_DATABASE_GET

    DoubleZeroString GetStringList(const char* keyFormat, ...) const override
    {
        va_list args;
        va_start(args, keyFormat);
        const std::string key = Expand(keyFormat, args);
        va_end(args);
        // An unknown key throws here, whereas GetCount answers 0 for it.
        const auto found = values.find(key);
        if (found == values.end())
            throw Detection::ResultNotFoundException(key);
        DoubleZeroString list;
        for (const std::string& value : found->second)
            list.Add(value.c_str());
        return list;
    }

    std::uint32_t GetCount(const char* keyFormat, ...) const override
    {
        va_list args;
        va_start(args, keyFormat);
        const std::string key = Expand(keyFormat, args);
        va_end(args);
        const auto found = values.find(key);
        // Asking for the count is the way to test for a key without an exception; find, unlike
        // operator[], adds no empty entry.
        return found == values.end() ? 0 : static_cast<std::uint32_t>(found->second.size());
    }

    std::string Output() const override
    {
        std::string text;
        for (const std::string& line : Lines())
            text += line;
        return text;
    }

    void OutputToLog(Log::Logger* logger) const override
    {
        // The override is const but still has to be journaled, hence the cast; it requires that
        // the object itself was not defined const.
        const_cast<HostDatabase*>(this)->journal.push_back("OutputToLog");
        for (const std::string& line : Lines())
            logger->Log(4, "", "%s", line.c_str());
    }

private:
    // The key formats come from the callers of the overriding operations, whose declarations in the
    // interface carry the format checks; here they can only arrive as a variable.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    static std::string Expand(const char* format, va_list args)
    {
        char buffer[512];
        // Output is cut to 511 characters plus the terminator. Setters and getters expand alike,
        // so a longer key still finds its values, but keys that differ only beyond that point
        // share one entry. The call uses up args, so each caller starts a new list for each
        // expansion.
        std::vsnprintf(buffer, sizeof buffer, format, args);
        return buffer;
    }
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

    // The returned reference points into the stored list and holds only until that list changes;
    // the getters parse or copy it before they return.
    const std::string& Value(const std::string& key, std::uint32_t index) const
    {
        const auto found = values.find(key);
        if (found == values.end())
            throw Detection::ResultNotFoundException(key);
        // With two values stored, indexes 0 and 1 pass and 2 throws.
        if (index >= found->second.size())
            throw Detection::ResultIndexOutOfBoundException(index);
        return found->second[index];
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        // The map yields keys in sorted order, so the result does not depend on the order in which
        // different keys were set. A key "a" holding "1" and "2" gives "a\t1\n" and "a\t2\n".
        for (const auto& entry : values)
            for (const std::string& value : entry.second)
                lines.push_back(entry.first + "\t" + value + "\n");
        return lines;
    }
};
