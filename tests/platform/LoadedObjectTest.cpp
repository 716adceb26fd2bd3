// The loaded object holding an address, as the library's platform layer (and, built with
// LOADED_OBJECT_OF_PLUGINS, the plug-ins' support library) finds it from the loader's list of
// objects: it must name the object and its mapped ELF header exactly as dladdr does.
#if defined(LOADED_OBJECT_OF_PLUGINS)
#include "common/linux/LoadedObject.h"
using PluginCommon::Linux::FindLoadedObject;
using PluginCommon::Linux::LoadedObject;
#else
#include "detectionapi/platform/posix/internal/LoadedObject.h"
using Platform::Internal::FindLoadedObject;
using Platform::Internal::LoadedObject;
#endif

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// The function and the variable below give addresses inside the test program itself, so the lookup
// is also tried on the main executable's code and data.
int LocalFunction() { return 7; }
int g_data = 3;

// Closes a dlopen handle owned by a unique_ptr, which skips its deleter for null, so a failed
// dlopen never reaches dlclose.
struct Closer
{
    void operator()(void* handle) const { dlclose(handle); }
};
}  // namespace

TEST(LoadedObject, NamesTheObjectAndHeaderThatDladdrNames)
{
    // The handle must outlive both lookups below, since they need the module mapped; it is closed
    // even when an ASSERT leaves the test early.
    const std::unique_ptr<void, Closer> module(dlopen(FIXTURE_DEPENDENT, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << dlerror();
    const struct
    {
        const char* what;
        const void* address;
    } cases[] = {
        {"a function of a loaded module", dlsym(module.get(), "PlatformFixtureAnswer")},
        {"a function of the C library", reinterpret_cast<const void*>(&std::strlen)},
        {"a function of this program", reinterpret_cast<const void*>(&LocalFunction)},
        {"data of this program", &g_data},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        ASSERT_NE(row.address, nullptr);
        Dl_info expected{};
        ASSERT_NE(dladdr(row.address, &expected), 0);
        LoadedObject found;
        ASSERT_TRUE(FindLoadedObject(row.address, found));
        // dli_fname may be null, and comparing a std::string with a null pointer is undefined, so
        // null counts as an empty path.
        EXPECT_EQ(found.path, expected.dli_fname != nullptr ? expected.dli_fname : "");
        EXPECT_EQ(found.header, expected.dli_fbase);
        ASSERT_NE(found.header, nullptr);
        // Reading the four magic bytes shows that the header address is mapped and really starts
        // an ELF image.
        EXPECT_EQ(std::memcmp(found.header, ELFMAG, SELFMAG), 0);
    }
    LoadedObject module_object;
    ASSERT_TRUE(FindLoadedObject(dlsym(module.get(), "PlatformFixtureAnswer"), module_object));
    // Checked against the path given to dlopen, independently of what dladdr reports.
    EXPECT_EQ(module_object.path, std::string(FIXTURE_DEPENDENT));
}

TEST(LoadedObject, AnAddressNoObjectMapsIsNotFound)
{
    int onTheStack = 0;
    LoadedObject found;
    // A marker value: a failed lookup must leave the caller's result as it was.
    found.path = "untouched";
    EXPECT_FALSE(FindLoadedObject(&onTheStack, found));
    EXPECT_FALSE(FindLoadedObject(nullptr, found));
    EXPECT_EQ(found.path, "untouched");
    auto heap = std::make_unique<int>(1);
    EXPECT_FALSE(FindLoadedObject(heap.get(), found));
}
