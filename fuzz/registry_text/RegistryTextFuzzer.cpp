// Reads arbitrary store file texts. A text that reads must survive being written out and read
// back: the second reading gives the same tree, and writing that tree gives the same text, so a
// store never changes by being rewritten.

#include "detectionapi/platform/posix/registry/RegistryText.h"
#include "detectionapi/platform/posix/registry/RegistryTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using Platform::Internal::Key;
using Platform::Internal::Value;

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "registry text: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Why the two trees differ, or an empty text when they are the same.
std::string Difference(const Key& a, const Key& b, const std::string& path)
{
    if (a.Name() != b.Name())
        return path + ": key name \"" + a.Name() + "\" became \"" + b.Name() + "\"";
    if (a.Values().size() != b.Values().size())
        return path + ": " + std::to_string(a.Values().size()) + " values became " +
               std::to_string(b.Values().size());
    for (std::size_t i = 0; i < a.Values().size(); ++i)
    {
        const Value& x = a.Values()[i];
        const Value& y = b.Values()[i];
        if (x.name != y.name || x.type != y.type || x.data != y.data)
            return path + ": value \"" + x.name + "\" changed";
    }
    if (a.Children().size() != b.Children().size())
        return path + ": " + std::to_string(a.Children().size()) + " sub-keys became " +
               std::to_string(b.Children().size());
    for (std::size_t i = 0; i < a.Children().size(); ++i)
    {
        const std::string found = Difference(*a.Children()[i], *b.Children()[i], path + "\\" + a.Children()[i]->Name());
        if (!found.empty())
            return found;
    }
    return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Key first;
    std::string error;
    if (!Platform::Internal::ReadText(text, first, error))
    {
        if (error.compare(0, 5, "line ") != 0)
            Fail("a refused text names no line", error);
        return 0;
    }

    const std::string written = Platform::Internal::WriteText(first, "HKEY_CURRENT_USER");
    Key second;
    if (!Platform::Internal::ReadText(written, second, error))
        Fail(("the writer's own text does not read: " + error).c_str(), written);
    const std::string difference = Difference(first, second, "");
    if (!difference.empty())
        Fail(("reading the written text changes the tree: " + difference).c_str(), written);
    if (Platform::Internal::WriteText(second, "HKEY_CURRENT_USER") != written)
        Fail("writing the tree read back gives another text", written);
    return 0;
}
