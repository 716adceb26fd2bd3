// A module built against an older, shorter hook table: the library reads only the fields its
// structSize covers.
#include "detectionapi/pluginmanager/internal/ModuleAccess.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
// The stubs do nothing because the test never calls them; only whether their addresses come back
// matters.
void Write(Detection::RequestWriter&) {}
void Scope(const char*) {}
void Release(const void*) {}

TEST(ModuleExtensions, OnlyTheFieldsTheModulesSizeCoversAreRead)
{
    using PluginManagerAPI::Internal::ReleaseRecordsHook;
    using PluginManagerAPI::Internal::SettingsScopeHook;
    using PluginManagerAPI::Internal::WriteRequestsHook;
    const unsigned full = sizeof(DetectionModuleExtensions);
    // A field is covered once the size reaches its last byte: its offset plus the size of a
    // function pointer. With a 4-byte size field and 8-byte pointers, writeRequests ends at 16, so
    // 15 hides it and 16 shows it.
    const unsigned upToRequests = offsetof(DetectionModuleExtensions, writeRequests) + sizeof(&Write);
    const unsigned upToScope = offsetof(DetectionModuleExtensions, setSettingsScope) + sizeof(&Scope);
    // Each boundary is tried one byte short and exactly met; full + 8 stands for a table longer
    // than the library knows.
    const struct
    {
        unsigned size;
        bool requests;
        bool scope;
        bool release;
    } cases[] = {{0, false, false, false},          {sizeof(unsigned), false, false, false},
                 {upToRequests - 1, false, false, false}, {upToRequests, true, false, false},
                 {upToScope - 1, true, false, false},    {upToScope, true, true, false},
                 {full - 1, true, true, false},          {full, true, true, true},
                 {full + 8, true, true, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.size);
        // Every hook is set whatever the size says, so a null result can only come from the size
        // check.
        const DetectionModuleExtensions table = {row.size, Write, Scope, Release};
        EXPECT_EQ(WriteRequestsHook(table) != nullptr, row.requests);
        EXPECT_EQ(SettingsScopeHook(table) != nullptr, row.scope);
        EXPECT_EQ(ReleaseRecordsHook(table) != nullptr, row.release);
    }
    // The opposite case: the size covers every field, but a hook left null must still read as
    // absent.
    const DetectionModuleExtensions empty = {full, nullptr, nullptr, nullptr};
    EXPECT_EQ(WriteRequestsHook(empty), nullptr);
    EXPECT_EQ(SettingsScopeHook(empty), nullptr);
    EXPECT_EQ(ReleaseRecordsHook(empty), nullptr);
}
}  // namespace
