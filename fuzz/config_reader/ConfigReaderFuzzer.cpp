// Restores a parameter list of every type from a store holding arbitrary values: any type, any
// bytes, names in any case. Every parameter must take what its text means, or keep its value
// when the text means nothing to it, and the restore must never read outside the values.

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/platform/Registry.h"
#include "detectionapi/platform/posix/registry/RegistryText.h"
#include "detectionapi/platform/posix/registry/RegistryTree.h"

#include "support/ColourForm.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace Store = Platform::Internal;
namespace Registry = Platform::Registry;

[[noreturn]] void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "config reader: %s\ntext: [%s]\n", what, text.c_str());
    std::abort();
}

std::string& StoreDirectory()
{
    static std::string directory;
    return directory;
}

void RemoveStore()
{
    const std::string& directory = StoreDirectory();
    for (const char* name : {"/HKEY_CURRENT_USER.txt", "/HKEY_CURRENT_USER.lock"})
        ::unlink((directory + name).c_str());
    ::rmdir(directory.c_str());
}

std::string Lower(std::string name)
{
    for (char& c : name)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// A list of every value type, the values it starts with, and a nested list.
struct Settings
{
    int width = -3;
    float ratio = 0.5f;
    std::string title = "unchanged";
    int quality = 1;
    bool on = true;
    Parameter::Color back{7, 1, 2, 3, 4};
    std::string file = "unchanged.txt";
    DoubleZeroString modes;
    int mode = 0;
    int nestedValue = 9;
    ParameterList list, nested;

    Settings()
    {
        modes.Add("x");
        list.SetName("V");
        list.AddParameterInt(1, "W", "", &width, nullptr);
        list.AddParameterFloat(2, "F", "", &ratio, nullptr);
        list.AddParameterString(3, "T", "", &title, nullptr);
        list.AddParameterEnum(4, "E", "", std::string("fast;exact;best;"), &quality, nullptr);
        list.AddParameterBool(5, "B", "", &on, nullptr);
        list.AddParameterColor(6, "C", "", &back, Parameter::Color::ColorFormatRGBA, nullptr);
        list.AddParameterFile(7, "P", "", "*.txt", &file, nullptr);
        list.AddParameterDynamicList(8, "M", "M", "", &modes, &mode, nullptr, false, true);
        nested.SetName("N");
        nested.AddParameterInt(1, "NW", "", &nestedValue, nullptr);
        list.AddParameterList(9, &nested, nullptr, false, true);
    }
};

// One stored value: its data, or none.
struct Stored
{
    bool present = false;
    std::string data;
    // The text a parameter reads: up to the first NUL. Empty data counts as no value at all.
    bool HasText() const { return present && !data.empty(); }
    std::string Text() const { return data.substr(0, data.find('\0')); }
};

Stored StoreValue(FuzzedDataProvider& input, Store::Key& key, const char* name)
{
    Stored stored;
    if (!input.ConsumeBool())
        return stored;
    static const std::uint32_t kTypes[] = {Registry::TypeSz, Registry::TypeDword, Registry::TypeMultiSz,
                                           Registry::TypeBinary};
    const std::uint32_t type = input.PickValueInArray(kTypes);
    stored.present = true;
    stored.data = input.ConsumeRandomLengthString(48);
    if (input.ConsumeBool())
        stored.data += '\0';
    key.SetValue(input.ConsumeBool() ? Lower(name) : std::string(name), type, stored.data);
    return stored;
}

// An int as "%li" reads it, when the text holds one that int can hold; false otherwise.
bool ReadsAsInt(const std::string& text, int& value)
{
    long number = 0;
    // Only short numbers: scanf's result for one too wide for long is not defined.
    const std::size_t digits = std::strspn(text.c_str() + std::strspn(text.c_str(), " \t\n\v\f\r+-"), "0123456789abcdefABCDEFxX");
    if (digits > 9 || std::sscanf(text.c_str(), "%li", &number) != 1)
        return false;
    value = static_cast<int>(number);
    return true;
}

void CheckInt(const Stored& stored, int before, int after, const char* name)
{
    int expected = before;
    if (stored.HasText() && !ReadsAsInt(stored.Text(), expected))
    {
        // A text without a short number: either kept, or a long number the reader took.
        if (after != before && stored.Text().find_first_of("0123456789") == std::string::npos)
            Fail((std::string(name) + " took a text without a number").c_str(), stored.Text());
        return;
    }
    if (after != expected)
        Fail((std::string(name) + " differs from its text").c_str(), stored.Text());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char directory[] = "/tmp/fuzz-config-XXXXXX";
    if (::mkdtemp(directory) == nullptr)
        Fail("cannot make a directory", directory);
    StoreDirectory() = directory;
    ::setenv("DETECTIONAPI_REGISTRY", directory, 1);
    std::atexit(RemoveStore);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    Store::Key root;
    const bool lowerPath = input.ConsumeBool();
    Store::Key& listKey = root.Make({"Software", lowerPath ? "fuzz" : "Fuzz", lowerPath ? "v" : "V"});
    const Stored w = StoreValue(input, listKey, "W");
    StoreValue(input, listKey, "F");  // the float's own reading is the C library's; run for the sanitizers
    const Stored t = StoreValue(input, listKey, "T");
    const Stored e = StoreValue(input, listKey, "E");
    const Stored b = StoreValue(input, listKey, "B");
    const Stored c = StoreValue(input, listKey, "C");
    const Stored p = StoreValue(input, listKey, "P");
    const Stored choices = StoreValue(input, listKey, "Mchoices");
    StoreValue(input, listKey, "M");
    Store::Key& nestedKey = listKey.Child("N");
    const Stored nw = StoreValue(input, nestedKey, "NW");

    const std::string text = Store::WriteText(root, "HKEY_CURRENT_USER");
    std::FILE* file = std::fopen((StoreDirectory() + "/HKEY_CURRENT_USER.txt").c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0)
        Fail("cannot write the store file", StoreDirectory());

    Settings settings;
    const Settings before;
    Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Fuzz", &settings.list);

    CheckInt(w, before.width, settings.width, "the integer");
    CheckInt(nw, before.nestedValue, settings.nestedValue, "the nested integer");
    if (settings.title != (t.HasText() ? t.Text() : before.title))
        Fail("the string differs from its text", t.Text());
    if (settings.file != (p.HasText() ? p.Text() : before.file))
        Fail("the file differs from its text", p.Text());
    if (settings.on != (b.HasText() ? (b.Text() == "1" || b.Text() == "true") : before.on))
        Fail("the bool differs from its text", b.Text());

    static const char* const kChoices[] = {"fast", "exact", "best"};
    int quality = before.quality;
    for (int i = 0; e.HasText() && i < 3; ++i)
    {
        if (e.Text() == kChoices[i])
            quality = i;
    }
    if (settings.quality != quality)
        Fail("the enumeration differs from its text", e.Text());

    unsigned channels[4] = {before.back.Red, before.back.Green, before.back.Blue, before.back.Alpha};
    if (c.HasText())
        FuzzSupport::IsColourText(c.Text(), channels);
    if (settings.back.Reserved != before.back.Reserved || settings.back.Red != channels[0] ||
        settings.back.Green != channels[1] || settings.back.Blue != channels[2] || settings.back.Alpha != channels[3])
        Fail("the colour differs from its text", c.Text());

    // The choices: every text of the stored list up to its first empty one, the list's end.
    std::vector<std::string> expected = {"x"};
    if (choices.HasText())
    {
        expected.clear();
        const std::string closed = choices.data + std::string(2, '\0');
        for (const char* entry = closed.c_str(); *entry != '\0'; entry += std::strlen(entry) + 1)
            expected.emplace_back(entry);
    }
    if (settings.modes.GetCount() != expected.size())
        Fail("the dynamic list has another number of choices", choices.data);
    for (unsigned int i = 0; i < settings.modes.GetCount(); ++i)
    {
        if (expected[i] != settings.modes.Get(i))
            Fail("a choice of the dynamic list differs", choices.data);
    }
    return 0;
}
