/*
 * Reads optional values from a result database under printf-built keys. Each reader expands its
 * key with FormatList and passes it to ReadFirst, which turns an absent value or a database
 * exception into an empty optional. Numbers are fetched as text and go through ParseCount.
 */
#include "ResultReader.h"

#include "Format.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"
#include "detectionapi/resultdatabase/ResultDBException.h"

#include <cstdarg>

namespace SystemInterpreter
{
namespace
{
// The key is expanded here and handed on through "%s", so a per-cent sign in it is never taken
// for a conversion a second time.
template <class Read>
auto ReadFirst(const Detection::IResultDatabase& database, const std::string& key, Read read)
    -> std::optional<decltype(read(key))>
{
    try
    {
        // FormatList returns an empty text when expansion fails, so an empty key is treated as
        // absent without asking the database.
        if (key.empty() || database.GetCount("%s", key.c_str()) == 0)
            return std::nullopt;
        return read(key);
    }
    catch (const Detection::ResultDBException&)
    {
        // A host's database may throw where the count said there is a value.
        return std::nullopt;
    }
}
}  // namespace

std::optional<std::string> ReadText(const Detection::IResultDatabase& database, const char* keyFormat, ...)
{
    va_list arguments;
    va_start(arguments, keyFormat);
    const std::string key = FormatList(keyFormat, arguments);
    va_end(arguments);
    return ReadFirst(database, key, [&](const std::string& k) { return database.GetString("%s", 0, k.c_str()); });
}

// Takes the leading digits and ignores what follows: "8192 MiB" gives 8192, while "-5", " 8" and
// an empty text give nothing.
std::optional<std::uint32_t> ParseCount(const std::string& text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t at = 0; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        const std::uint32_t digit = static_cast<std::uint32_t>(text[at] - '0');
        // Tested before multiplying, so the 32-bit value cannot wrap; a number that would pass
        // CountLimit is returned as CountLimit, whatever digits remain.
        if (value > (CountLimit - digit) / 10)
            return CountLimit;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<std::uint32_t> ReadNumber(const Detection::IResultDatabase& database, const char* keyFormat, ...)
{
    va_list arguments;
    va_start(arguments, keyFormat);
    const std::string key = FormatList(keyFormat, arguments);
    va_end(arguments);
    const std::optional<std::string> text =
        ReadFirst(database, key, [&](const std::string& k) { return database.GetString("%s", 0, k.c_str()); });
    // Empty both when the value is absent and when its text does not start with a digit.
    return text ? ParseCount(*text) : std::nullopt;
}

// Callers can tell a stored false from a flag that is absent, which comes back empty.
std::optional<bool> ReadFlag(const Detection::IResultDatabase& database, const char* keyFormat, ...)
{
    va_list arguments;
    va_start(arguments, keyFormat);
    const std::string key = FormatList(keyFormat, arguments);
    va_end(arguments);
    return ReadFirst(database, key, [&](const std::string& k) { return database.GetBool("%s", 0, k.c_str()); });
}
}  // namespace SystemInterpreter
