// Stores arbitrary texts under arbitrary keys, per-cent signs included, and reads them back
// through every typed read against a plain model of the store. Keys reach the store both as the
// argument of a "%s" and spelled out in the key format itself (with their per-cent signs
// doubled), around a number conversion, so that the formatting of keys is part of what is run.

#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using Detection::ResultDatabase;
using Model = std::map<std::string, std::vector<std::string>>;

// Expansions must be shorter than the format plus this many characters: values, then lists
// and counts.
constexpr std::size_t kValueExtra = 512;
constexpr std::size_t kListExtra = 256;

[[noreturn]] void Fail(const char* what, const std::string& key)
{
    std::fprintf(stderr, "result database: %s\nkey (%zu bytes): %s\n", what, key.size(), key.c_str());
    std::abort();
}

std::string Folded(std::string key)
{
    for (char& c : key)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

// A key as an operation receives it: a format with its arguments, and what it expands to.
struct KeyForm
{
    bool spelledOut = false;
    std::string format = "%s";
    std::string argument;  // the "%s" argument
    int number = 0;        // the "%d" argument of a spelled-out key
    std::string expansion;

    bool Fits(std::size_t extra) const { return expansion.size() < format.size() + extra; }

    // Runs a database operation with this key; `call` receives the format and its arguments.
    template <typename Call>
    auto Apply(Call&& call) const
    {
        return spelledOut ? call(format.c_str(), argument.c_str(), number) : call(format.c_str(), argument.c_str(), 0);
    }
};

KeyForm MakeKey(FuzzedDataProvider& input, const std::vector<std::string>& known)
{
    std::string key;
    if (!known.empty() && input.ConsumeBool())
    {
        key = known[input.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
        if (input.ConsumeBool())
            key = Folded(key);
    }
    else
    {
        key = input.ConsumeRandomLengthString(800);
        key = key.c_str();  // a key is a C text
    }

    KeyForm form;
    form.spelledOut = input.ConsumeBool();
    if (!form.spelledOut)
    {
        form.argument = key;
        form.expansion = key;
        return form;
    }
    // prefix%s + suffix%d: the middle of the key as the text argument, a number after it.
    const std::size_t split = input.ConsumeIntegralInRange<std::size_t>(0, key.size());
    const std::size_t middle = input.ConsumeIntegralInRange<std::size_t>(split, key.size());
    form.number = input.ConsumeIntegral<int>();
    form.argument = key.substr(split, middle - split);
    form.format = Escaped(key.substr(0, split)) + "%s" + Escaped(key.substr(middle)) + "%d";
    form.expansion = key + std::to_string(form.number);
    return form;
}

// The format is made at run time, so the calls below pass it on as data; the spelled-out form
// always has exactly one %s and one %d.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#pragma clang diagnostic ignored "-Wformat-security"
#endif

// What a read should find: the value's text, or why there is none.
enum class Found
{
    Value,
    NotFound,
    OutOfBound
};

Found Expect(const Model& model, const KeyForm& key, std::uint32_t index, std::string& text)
{
    text.clear();
    // An over-long key reads as an empty text rather than as a missing key.
    if (!key.Fits(kValueExtra))
        return Found::Value;
    const auto found = model.find(key.expansion);
    if (found == model.end())
        return Found::NotFound;
    if (index >= found->second.size())
        return Found::OutOfBound;
    text = found->second[index];
    return Found::Value;
}

// Runs a read and tells which way it went; a read that finds nothing must throw the matching
// exception with the expanded key or the index in its message.
Found Run(const std::function<void()>& read, const KeyForm& key, std::uint32_t index)
{
    try
    {
        read();
        return Found::Value;
    }
    catch (const Detection::ResultNotFoundException& e)
    {
        if (e.GetErrorMsg() != "Result not found : " + key.expansion)
            Fail(("a not-found message is wrong: " + std::string(e.GetErrorMsg())).c_str(), key.expansion);
        return Found::NotFound;
    }
    catch (const Detection::ResultIndexOutOfBoundException& e)
    {
        if (e.GetErrorMsg() != "Index out of bound: " + std::to_string(static_cast<std::int32_t>(index)))
            Fail(("an out-of-bound message is wrong: " + std::string(e.GetErrorMsg())).c_str(), key.expansion);
        return Found::OutOfBound;
    }
}

bool StartsBinary(const std::string& text)
{
    // Newer C libraries read "0b" in strtoll with base 0; the store's reads never do.
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return false;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    return text.compare(i, 2, "0b") == 0 || text.compare(i, 2, "0B") == 0;
}

void CheckTypedReads(const ResultDatabase& db, const Model& model, const KeyForm& key, std::uint32_t index)
{
    std::string text;
    const Found expected = Expect(model, key, index, text);

    std::string readText;
    if (Run([&] { readText = key.Apply([&](const char* f, const char* a, int n) { return db.GetString(f, index, a, n); }); },
            key, index) != expected)
        Fail("GetString finds otherwise than the model", key.expansion);
    if (expected != Found::Value)
    {
        // Every typed read finds nothing the same way.
        if (Run([&] { key.Apply([&](const char* f, const char* a, int n) { return db.GetInt64(f, index, a, n); }); },
                key, index) != expected ||
            Run([&] { key.Apply([&](const char* f, const char* a, int n) { return db.GetBool(f, index, a, n); }); },
                key, index) != expected)
            Fail("a typed read finds otherwise than the model", key.expansion);
        return;
    }
    if (readText != text)
        Fail("GetString gives another text", key.expansion);

    const auto read = [&](auto get) { return key.Apply([&](const char* f, const char* a, int n) { return get(f, a, n); }); };
    const std::uint64_t u64 = read([&](const char* f, const char* a, int n) { return db.GetUInt64(f, index, a, n); });
    const std::int64_t i64 = read([&](const char* f, const char* a, int n) { return db.GetInt64(f, index, a, n); });

    // The narrow reads keep the low bits of the wide ones.
    if (read([&](const char* f, const char* a, int n) { return db.GetUChar(f, index, a, n); }) != static_cast<std::uint8_t>(u64) ||
        read([&](const char* f, const char* a, int n) { return db.GetUShort(f, index, a, n); }) != static_cast<std::uint16_t>(u64) ||
        read([&](const char* f, const char* a, int n) { return db.GetULong(f, index, a, n); }) != static_cast<std::uint32_t>(u64))
        Fail("an unsigned narrow read is not the low bits of the 64-bit one", key.expansion);
    if (read([&](const char* f, const char* a, int n) { return db.GetChar(f, index, a, n); }) != static_cast<std::int8_t>(i64) ||
        read([&](const char* f, const char* a, int n) { return db.GetShort(f, index, a, n); }) != static_cast<std::int16_t>(i64) ||
        read([&](const char* f, const char* a, int n) { return db.GetLong(f, index, a, n); }) != static_cast<std::int32_t>(i64))
        Fail("a signed narrow read is not the low bits of the 64-bit one", key.expansion);

    // Where the C library reads the number without overflow, the store reads the same.
    errno = 0;
    const unsigned long long decimal = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == 0 && u64 != decimal)
        Fail(("GetUInt64 differs from strtoull for the text " + text).c_str(), key.expansion);
    errno = 0;
    const long long integer = std::strtoll(text.c_str(), nullptr, 0);
    if (errno == 0 && !StartsBinary(text) && i64 != integer)
        Fail(("GetInt64 differs from strtoll for the text " + text).c_str(), key.expansion);

    if (read([&](const char* f, const char* a, int n) { return db.GetBool(f, index, a, n); }) != (text == "true"))
        Fail("GetBool is not true for exactly \"true\"", key.expansion);
    // The floating-point reads are the C library's own; run here for the sanitizers only.
    read([&](const char* fm, const char* a, int n) { return db.GetDouble(fm, index, a, n); });
    read([&](const char* fm, const char* a, int n) { return db.GetFloat(fm, index, a, n); });
}

void CheckLists(const ResultDatabase& db, const Model& model, const KeyForm& key)
{
    const auto found = key.Fits(kListExtra) ? model.find(key.expansion) : model.end();
    const std::uint32_t count = key.Apply([&](const char* f, const char* a, int n) { return db.GetCount(f, a, n); });
    if (count != (found == model.end() ? 0u : found->second.size()))
        Fail("GetCount differs from the model", key.expansion);

    DoubleZeroString list;
    const Found listed = Run([&] { list = key.Apply([&](const char* f, const char* a, int n) { return db.GetStringList(f, a, n); }); },
                             key, 0);
    if ((listed == Found::NotFound) != (found == model.end()))
        Fail("GetStringList finds otherwise than the model", key.expansion);
    if (found == model.end())
        return;
    if (list.GetCount() != found->second.size())
        Fail("GetStringList gives another number of values", key.expansion);
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        if (found->second[i] != list.Get(i))
            Fail("GetStringList gives another value", key.expansion);
    }
}

std::string Listing(const Model& model)
{
    std::string listing;
    for (const auto& [key, values] : model)
    {
        for (const std::string& value : values)
            listing += key + "\t" + value + "\n";
    }
    return listing;
}

enum class Step
{
    StoreText,
    StoreNumber,
    StoreFloating,
    Read,
    List,
    Output,
    Clear,
    kMaxValue = Clear
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    ResultDatabase db;
    Model model;
    std::vector<std::string> known;  // keys as stored, before folding
    while (input.remaining_bytes() > 0)
    {
        switch (input.ConsumeEnum<Step>())
        {
        case Step::StoreText:
        {
            const KeyForm key = MakeKey(input, known);
            const std::string text = input.ConsumeRandomLengthString(64);
            key.Apply([&](const char* f, const char* a, int n) { db.SetString(f, text.c_str(), a, n); });
            if (key.Fits(kValueExtra))
                model[Folded(key.expansion)].push_back(text.c_str());
            known.push_back(key.expansion);
            break;
        }
        case Step::StoreNumber:
        {
            const KeyForm key = MakeKey(input, known);
            const std::int64_t number = input.ConsumeIntegral<std::int64_t>();
            std::string text;
            switch (input.ConsumeIntegralInRange<int>(0, 3))
            {
            case 0:
                key.Apply([&](const char* f, const char* a, int n) { db.SetInt64(f, number, a, n); });
                text = std::to_string(number);
                break;
            case 1:
                key.Apply([&](const char* f, const char* a, int n) { db.SetULong(f, static_cast<std::uint32_t>(number), a, n); });
                text = std::to_string(static_cast<std::uint32_t>(number));
                break;
            case 2:
                key.Apply([&](const char* f, const char* a, int n) { db.SetShort(f, static_cast<std::int16_t>(number), a, n); });
                text = std::to_string(static_cast<std::int16_t>(number));
                break;
            default:
                key.Apply([&](const char* f, const char* a, int n) { db.SetUChar(f, static_cast<std::uint8_t>(number), a, n); });
                text = std::to_string(static_cast<unsigned>(static_cast<std::uint8_t>(number)));
                break;
            }
            if (key.Fits(kValueExtra))
                model[Folded(key.expansion)].push_back(text);
            known.push_back(key.expansion);
            break;
        }
        case Step::StoreFloating:
        {
            // The stored texts carry enough digits to read back every double and every float.
            const KeyForm key = MakeKey(input, known);
            const KeyForm folded = [&] {
                KeyForm k = key;
                k.argument = Folded(k.argument);
                k.format = Folded(k.format);
                k.expansion = Folded(k.expansion);
                return k;
            }();
            const double number = input.ConsumeFloatingPoint<double>();
            const bool asFloat = input.ConsumeBool();
            if (asFloat)
                key.Apply([&](const char* f, const char* a, int n) { db.SetFloat(f, static_cast<float>(number), a, n); });
            else
                key.Apply([&](const char* f, const char* a, int n) { db.SetDouble(f, number, a, n); });
            if (!key.Fits(kValueExtra))
                break;
            std::vector<std::string>& values = model[folded.expansion];
            const auto index = static_cast<std::uint32_t>(values.size());
            values.push_back(db.GetString(folded.format.c_str(), index, folded.argument.c_str(), folded.number));
            known.push_back(key.expansion);
            if (asFloat)
            {
                const float back = folded.Apply([&](const char* f, const char* a, int n) { return db.GetFloat(f, index, a, n); });
                if (!(back == static_cast<float>(number) || (std::isnan(back) && std::isnan(number))))
                    Fail(("a float does not read back: " + values.back()).c_str(), key.expansion);
            }
            else
            {
                const double back = folded.Apply([&](const char* f, const char* a, int n) { return db.GetDouble(f, index, a, n); });
                if (!(back == number || (std::isnan(back) && std::isnan(number))))
                    Fail(("a double does not read back: " + values.back()).c_str(), key.expansion);
            }
            break;
        }
        case Step::Read:
        {
            const KeyForm key = MakeKey(input, known);
            CheckTypedReads(db, model, key, input.ConsumeIntegralInRange<std::uint32_t>(0, 3));
            break;
        }
        case Step::List:
            CheckLists(db, model, MakeKey(input, known));
            break;
        case Step::Output:
            if (db.Output() != Listing(model))
                Fail("Output differs from the model", "");
            break;
        case Step::Clear:
            db.Clear();
            model.clear();
            break;
        }
    }
    if (db.Output() != Listing(model))
        Fail("Output differs from the model", "");
    return 0;
}
