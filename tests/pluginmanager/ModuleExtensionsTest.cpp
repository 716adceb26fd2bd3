// A module built against an older, shorter hook table: the library reads only the fields its
// structSize covers.
#include "detectionapi/pluginmanager/internal/ModuleAccess.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
void Write(Detection::RequestWriter&) {}
void Scope(const char*) {}

TEST(ModuleExtensions, OnlyTheFieldsTheModulesSizeCoversAreRead)
{
    using PluginManagerAPI::Internal::SettingsScopeHook;
    using PluginManagerAPI::Internal::WriteRequestsHook;
    const unsigned full = sizeof(DetectionModuleExtensions);
    const unsigned upToRequests = offsetof(DetectionModuleExtensions, writeRequests) + sizeof(&Write);
    const struct
    {
        unsigned size;
        bool requests;
        bool scope;
    } cases[] = {{0, false, false}, {sizeof(unsigned), false, false}, {upToRequests - 1, false, false},
                 {upToRequests, true, false}, {full - 1, true, false}, {full, true, true}, {full + 8, true, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.size);
        const DetectionModuleExtensions table = {row.size, Write, Scope};
        EXPECT_EQ(WriteRequestsHook(table) != nullptr, row.requests);
        EXPECT_EQ(SettingsScopeHook(table) != nullptr, row.scope);
    }
    const DetectionModuleExtensions empty = {full, nullptr, nullptr};
    EXPECT_EQ(WriteRequestsHook(empty), nullptr);
    EXPECT_EQ(SettingsScopeHook(empty), nullptr);
}
}  // namespace
