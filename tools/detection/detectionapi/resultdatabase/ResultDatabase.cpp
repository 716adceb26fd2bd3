/*
 * Keeps results in an ordered map from lower-cased key to a list of texts. The typed setters
 * render their value as text and pass it to SetValueV, which expands the key and appends; the
 * typed getters fetch the text through FindValue and parse it, so a value may be stored as one
 * type and read as another. The public variadic operations only open the argument list and pass
 * its address to the va_list helpers, where the key rules live. A running listing size follows the
 * map, so that Output can reserve its string once.
 */
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include "detectionapi/log/Logger.h"
#include "detectionapi/parameters/internal/NumberText.h"
#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/resultdatabase/internal/ExpandedKey.h"
#include "detectionapi/resultdatabase/internal/ValueText.h"

#include <cstring>
#include <string>
#include <tuple>
#include <utility>

// The interface fixes narrow value types (8- and 16-bit, float, bool) right before the trailing
// arguments. The compilers' va_start finds the trailing arguments by the parameter's position,
// not by its type, so this is sound on every compiler the library supports.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// Runs `call` with the operation's trailing arguments as `args`. va_start and va_end must both
// run in the variadic operation itself, also when the call throws.
#define WITH_TRAILING_ARGS(last, call) \
    do                                 \
    {                                  \
        va_list args;                  \
        va_start(args, last);          \
        try                            \
        {                              \
            call;                      \
        }                              \
        catch (...)                    \
        {                              \
            va_end(args);              \
            throw;                     \
        }                              \
        va_end(args);                  \
    } while (false)

namespace Detection
{
namespace
{
// An expanded key must be shorter than its format plus this many characters.
constexpr std::size_t kValueKeyExtra = 512;
// Listing and counting have a tighter limit than storing and reading by index: a key 300
// characters longer than its format can be stored and read, but is absent to GetStringList and
// GetCount.
constexpr std::size_t kListKeyExtra = 256;
// Holds the widest rendering of every type: 20 digits of a 64-bit value, or a sign, 20 digits,
// point and exponent of a double.
constexpr std::size_t kValueTextSize = 64;
}  // namespace

ResultDatabase::ResultDatabase() = default;
ResultDatabase::~ResultDatabase() = default;

void ResultDatabase::Clear()
{
    m_Results.clear();
    // SetValueV only adds to this size, so it must return to zero together with the map.
    m_ListingSize = 0;
}

void ResultDatabase::SetUChar(const char* keyFormat, std::uint8_t value, ...)
{
    char text[kValueTextSize];
    // Widened so that the byte is rendered as a number: 65 is stored as the two characters "65",
    // not as a letter.
    ResultDatabaseInternal::RenderDecimal(text, static_cast<std::uint32_t>(value));
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetChar(const char* keyFormat, std::int8_t value, ...)
{
    char text[kValueTextSize];
    // Widening through the signed type keeps the sign, so -5 is stored as "-5".
    ResultDatabaseInternal::RenderDecimal(text, static_cast<std::int32_t>(value));
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetUShort(const char* keyFormat, std::uint16_t value, ...)
{
    char text[kValueTextSize];
    ResultDatabaseInternal::RenderDecimal(text, value);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetShort(const char* keyFormat, std::int16_t value, ...)
{
    char text[kValueTextSize];
    ResultDatabaseInternal::RenderDecimal(text, value);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetULong(const char* keyFormat, std::uint32_t value, ...)
{
    char text[kValueTextSize];
    ResultDatabaseInternal::RenderDecimal(text, value);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetLong(const char* keyFormat, std::int32_t value, ...)
{
    char text[kValueTextSize];
    ResultDatabaseInternal::RenderDecimal(text, value);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetUInt64(const char* keyFormat, std::uint64_t value, ...)
{
    char text[kValueTextSize];
    ResultDatabaseInternal::RenderDecimal(text, value);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetInt64(const char* keyFormat, std::int64_t value, ...)
{
    char text[kValueTextSize];
    ResultDatabaseInternal::RenderDecimal(text, value);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetFloat(const char* keyFormat, float value, ...)
{
    // "%.10g" of the value widened to double, in the C locale's form whatever the host's locale.
    char text[kValueTextSize];
    // Ten digits show the float's own rounding: 0.1f is stored as "0.1000000015".
    ParametersInternal::FormatGeneral(static_cast<double>(value), 10, text, sizeof text);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetDouble(const char* keyFormat, double value, ...)
{
    char text[kValueTextSize];
    // Twenty digits are more than the 17 that identify a double, so 0.1 is stored as
    // "0.10000000000000000555".
    ParametersInternal::FormatGeneral(value, 20, text, sizeof text);
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetBool(const char* keyFormat, bool value, ...)
{
    // GetBool compares with exactly this spelling of "true", so the two must change together.
    const char* text = value ? "true" : "false";
    WITH_TRAILING_ARGS(value, SetValueV(keyFormat, text, &args));
}

void ResultDatabase::SetString(const char* keyFormat, const char* text, ...)
{
    // The text must be a terminated string, because SetValueV measures it with strlen.
    WITH_TRAILING_ARGS(text, SetValueV(keyFormat, text, &args));
}

std::uint8_t ResultDatabase::GetUChar(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    // The pointer refers to text inside the store, not to a copy; it is parsed before anything can
    // be added or cleared by this call. The other numeric reads work the same way.
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // Only the low 8 bits are kept: a stored "300" reads as 44 and "-1" as 255.
    return static_cast<std::uint8_t>(ResultDatabaseInternal::ScanDecimal(text));
}

std::int8_t ResultDatabase::GetChar(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // Signed reads take the base from the prefix, unlike the unsigned ones: "0x10" is 16 here but
    // 0 through GetUChar. Narrowing then wraps, so "200" reads as -56.
    return static_cast<std::int8_t>(ResultDatabaseInternal::ScanInteger(text));
}

std::uint16_t ResultDatabase::GetUShort(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // Keeps the low 16 bits, so "65537" reads as 1. A leading zero has no meaning here: "010" is
    // 10.
    return static_cast<std::uint16_t>(ResultDatabaseInternal::ScanDecimal(text));
}

std::int16_t ResultDatabase::GetShort(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // A leading zero selects octal, so "010" reads as 8, and "40000" wraps to -25536.
    return static_cast<std::int16_t>(ResultDatabaseInternal::ScanInteger(text));
}

std::uint32_t ResultDatabase::GetULong(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // Keeps the low 32 bits, so "4294967296" reads as 0.
    return static_cast<std::uint32_t>(ResultDatabaseInternal::ScanDecimal(text));
}

std::int32_t ResultDatabase::GetLong(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // The scan yields 64 unsigned bits, and the cast restores the sign: "-1" comes back as -1, and
    // so does "4294967295".
    return static_cast<std::int32_t>(ResultDatabaseInternal::ScanInteger(text));
}

std::uint64_t ResultDatabase::GetUInt64(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // Nothing is narrowed here; only a number beyond 64 bits wraps, inside the scan itself.
    return ResultDatabaseInternal::ScanDecimal(text);
}

std::int64_t ResultDatabase::GetInt64(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // A negative text arrives as its two's complement in 64 bits, which this cast turns back into
    // the negative number.
    return static_cast<std::int64_t>(ResultDatabaseInternal::ScanInteger(text));
}

float ResultDatabase::GetFloat(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    return ResultDatabaseInternal::ScanFloat(text);
}

double ResultDatabase::GetDouble(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    return ResultDatabaseInternal::ScanDouble(text);
}

bool ResultDatabase::GetBool(const char* keyFormat, std::uint32_t index, ...) const
{
    const char* text = nullptr;
    WITH_TRAILING_ARGS(index, text = FindValue(keyFormat, index, &args));
    // The match is exact, so "TRUE", "1" and the empty text that FindValue gives for an over-long
    // key are all false.
    return std::strcmp(text, "true") == 0;
}

std::string ResultDatabase::GetString(const char* keyFormat, std::uint32_t index, ...) const
{
    std::string text;
    // GetValueV returns a string of its own, so the caller's result does not depend on later
    // changes to the store.
    WITH_TRAILING_ARGS(index, text = GetValueV(keyFormat, index, &args));
    return text;
}

DoubleZeroString ResultDatabase::GetStringList(const char* keyFormat, ...) const
{
    // A pointer, because the result is assigned inside the macro's block and a reference could not
    // be bound there and used after it. The list is copied only on return, once va_end has run.
    const DoubleZeroString* values = nullptr;
    WITH_TRAILING_ARGS(keyFormat, values = &ListValues(keyFormat, &args));
    return *values;
}

std::uint32_t ResultDatabase::GetCount(const char* keyFormat, ...) const
{
    std::uint32_t count = 0;
    WITH_TRAILING_ARGS(keyFormat, count = CountValues(keyFormat, &args));
    return count;
}

std::string ResultDatabase::Output() const
{
    std::string listing;
    // SetValueV has already counted the key, tab, value and line feed of each stored value, so the
    // listing can grow without reallocating.
    listing.reserve(m_ListingSize);
    for (const auto& [key, values] : m_Results)
    {
        for (unsigned int i = 0; i < values.GetCount(); ++i)
        {
            listing += key;
            listing += '\t';
            // The stored length is passed along, which saves measuring the text again.
            listing.append(values.Get(i), values.Length(i));
            listing += '\n';
        }
    }
    return listing;
}

void ResultDatabase::OutputToLog(Log::Logger* logger) const
{
    if (logger == nullptr)
        return;
    // Declared outside the loops so that its buffer is reused from one message to the next.
    std::string line;
    for (const auto& [key, values] : m_Results)
    {
        for (unsigned int i = 0; i < values.GetCount(); ++i)
        {
            line.assign(key);
            line += '\t';
            line.append(values.Get(i), values.Length(i));
            line += '\n';
            // As data: a per-cent sign in a key or value is printed, never taken as a conversion.
            logger->Log(4, "", "%s", line.c_str());
        }
    }
}

void ResultDatabase::SetValueV(const char* keyFormat, const char* text, va_list* args)
{
    ExpandedKey key(keyFormat, args, kValueKeyExtra);
    // An over-long key, or a format that cannot be expanded, drops the value silently: nothing is
    // stored and nothing is thrown.
    if (!key.Fits())
        return;
    // Folding comes after expansion, so letters from the arguments are folded too: "Item%X" with
    // 255 is stored under "itemff". Reads do not fold, and must expand to the lower-case form
    // themselves.
    key.FoldToLowerCase();

    // One search serves both purposes: it finds an existing key or, failing that, the position
    // where the new one belongs, which emplace_hint uses to avoid searching again. The string for
    // the key is built only when it is new.
    auto found = m_Results.lower_bound(key.View());
    if (found == m_Results.end() || found->first != key.View())
        found = m_Results.emplace_hint(found, std::piecewise_construct, std::forward_as_tuple(key.View()),
                                       std::forward_as_tuple());
    found->second.Add(text);
    // Storing "42" under "cpu" adds 3 + 2 + 2 = 7. This must match the line format written by
    // Output.
    m_ListingSize += key.View().size() + 2 + std::strlen(text);  // key, tab, value, line feed
}

std::string ResultDatabase::GetValueV(const char* keyFormat, std::uint32_t index, va_list* args) const
{
    // The conversion to the return type makes the copy, while FindValue's pointer is still good.
    return FindValue(keyFormat, index, args);
}

// Finds one stored text for all the reads by index. The result points into the store and must not
// be held across Clear or a setter. The key is checked before the index, so an absent key reports
// not found whatever the index.
const char* ResultDatabase::FindValue(const char* keyFormat, std::uint32_t index, va_list* args) const
{
    const ExpandedKey key(keyFormat, args, kValueKeyExtra);
    // An over-long key does not throw here: the empty text makes integer reads give 0, GetBool
    // false and GetString an empty string.
    if (!key.Fits())
        return "";

    const auto found = m_Results.find(key.View());
    if (found == m_Results.end())
        throw ResultNotFoundException(std::string(key.View()));
    const DoubleZeroString& values = found->second;
    // Indices start at 0, so with three values index 2 is the last one accepted.
    if (index >= values.GetCount())
        throw ResultIndexOutOfBoundException(index);
    return values.Get(index);
}

// An over-long key counts as absent: it is never cut to a shorter key that might exist.
const DoubleZeroString& ResultDatabase::ListValues(const char* keyFormat, va_list* args) const
{
    // The over-long text is kept only so that the exception below can name the whole key; Fits
    // still keeps it out of the search.
    const ExpandedKey key(keyFormat, args, kListKeyExtra, true);
    const auto found = key.Fits() ? m_Results.find(key.View()) : m_Results.end();
    if (found == m_Results.end())
        throw ResultNotFoundException(std::string(key.View()));
    return found->second;
}

// Unlike ListValues, this never reports a missing key by an exception, so callers can use it to
// test for a key before reading.
std::uint32_t ResultDatabase::CountValues(const char* keyFormat, va_list* args) const
{
    const ExpandedKey key(keyFormat, args, kListKeyExtra);
    if (!key.Fits())
        return 0;
    const auto found = m_Results.find(key.View());
    return found == m_Results.end() ? 0 : found->second.GetCount();
}
// Copies the content into plain strings, in the map's key order, so the result stays usable after
// the database changes or is gone.
std::vector<ResultEntry> ResultDatabase::Entries() const
{
    std::vector<ResultEntry> entries;
    entries.reserve(m_Results.size());
    for (const auto& result : m_Results)
    {
        ResultEntry entry;
        entry.key = result.first;
        for (unsigned int i = 0; i < result.second.GetCount(); ++i)
            entry.values.emplace_back(result.second.Get(i));
        // Moved, so the texts just copied out of the store are not copied a second time.
        entries.push_back(std::move(entry));
    }
    return entries;
}
}  // namespace Detection
