#pragma once

#include "plugins/LoadedModule.h"

#include "detectionapi/pluginmanager/ITest.h"
#include "detectionapi/pluginmanager/ITestDLL.h"

#include <gtest/gtest.h>

// Runs the test id of a loaded module into database, as the test manager does: create, run,
// release.
inline void RunModuleTest(Detection::ITestDLL& tests, unsigned int id, Detection::IResultDatabase& database)
{
    for (unsigned int i = 0; i < tests.GetDescriptorCount(); ++i)
    {
        Detection::ITestDescriptor* descriptor = tests.GetDescriptor(i);
        if (descriptor->GetPluginID().GetValue() != id)
            continue;
        Detection::ITest* test = descriptor->CreateTest();
        test->Run(&database);
        descriptor->ReleaseTest(test);
        return;
    }
    ADD_FAILURE() << "no test " << id;
}

// The same with the module at modulePath, loaded for the one run.
inline void RunModuleTest(const char* modulePath, unsigned int id, Detection::IResultDatabase& database)
{
    LoadedModule module(modulePath);
    Detection::ITestDLL* tests = module.Get<Detection::ITestDLL>();
    if (tests == nullptr)
    {
        ADD_FAILURE() << "cannot load " << modulePath;
        return;
    }
    RunModuleTest(*tests, id, database);
}
