// A host that creates, runs and releases applications over and over: loading and unloading the
// shipped modules must give back what they took. On Windows the thread-local storage slots and
// the process's committed memory are measured after one warm-up cycle and after all of them; a
// module carrying a C++ runtime of its own loses slots at every unload until the process dies.
#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/IApplication.h"

#include <gtest/gtest.h>

#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>

namespace
{
int Cycles()
{
    const char* text = std::getenv("DETECTIONAPI_MODULE_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : 2000;
}

void Cycle()
{
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    ASSERT_NE(application, nullptr);
    application->LoadTestDLLs();
    application->LoadInterpreterDLLs();
    application->Run();
    EXPECT_FALSE(application->GetInformationList().empty());
    ReleaseApplication(&application);
}

// The lowest thread-local storage index free now: what the next TlsAlloc would hand out.
DWORD LowestFreeTlsIndex()
{
    const DWORD index = TlsAlloc();
    if (index != TLS_OUT_OF_INDEXES)
        TlsFree(index);
    return index;
}

SIZE_T PagefileUsage()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PagefileUsage : 0;
}

TEST(ModuleCycles, LoadingAndUnloadingTheModulesGivesBackTheirStorageAndMemory)
{
    Cycle();  // the warm-up: the runtime's and the library's one-time allocations
    const DWORD tlsAfterWarmUp = LowestFreeTlsIndex();
    const SIZE_T memoryAfterWarmUp = PagefileUsage();
    ASSERT_NE(tlsAfterWarmUp, TLS_OUT_OF_INDEXES);
    ASSERT_GT(memoryAfterWarmUp, 0u);

    const int cycles = Cycles();
    for (int i = 1; i < cycles && !HasFatalFailure(); ++i)
        Cycle();

    const DWORD tlsAtEnd = LowestFreeTlsIndex();
    const SIZE_T memoryAtEnd = PagefileUsage();
    std::printf("after 1 cycle: lowest free TLS index %lu, PagefileUsage %.1f MB\n"
                "after %d cycles: lowest free TLS index %lu, PagefileUsage %.1f MB\n",
                static_cast<unsigned long>(tlsAfterWarmUp), memoryAfterWarmUp / 1048576.0, cycles,
                static_cast<unsigned long>(tlsAtEnd), memoryAtEnd / 1048576.0);
    ASSERT_NE(tlsAtEnd, TLS_OUT_OF_INDEXES) << "the slots ran out";
    EXPECT_LE(tlsAtEnd, tlsAfterWarmUp + 1);
    EXPECT_LE(memoryAtEnd, memoryAfterWarmUp + 2 * 1048576);
}
}  // namespace
