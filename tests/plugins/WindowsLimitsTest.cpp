// The limits a Windows job object sets on this process, and the processors its affinity allows:
// the test puts its own process into a job with generous limits and reads them back.
#include "windows/JobLimits.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

using namespace SystemTests::Windows;

TEST(WindowsLimits, AllowedProcessorsAreAmongTheActiveOnes)
{
    const std::optional<unsigned int> allowed = ProcessAllowedProcessors();
    ASSERT_TRUE(allowed.has_value());
    EXPECT_GE(*allowed, 1u);
    EXPECT_LE(*allowed, GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

TEST(WindowsLimits, TheTightestMemoryLimitAndTheCpuRateCapOfTheJob)
{
    const HANDLE job = CreateJobObjectA(nullptr, nullptr);
    ASSERT_NE(job, nullptr);
    constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_JOB_MEMORY;
    limits.ProcessMemoryLimit = static_cast<SIZE_T>(64 * GiB);
    limits.JobMemoryLimit = static_cast<SIZE_T>(128 * GiB);
    ASSERT_TRUE(SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits));
    if (!AssignProcessToJobObject(job, GetCurrentProcess()))
        GTEST_SKIP() << "this system does not let the test process join a job (error " << GetLastError() << ")";

    // The module asks for the job of the calling process (a null handle), as it cannot know it.
    // Wine answers that question, but without the limits just set.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION own{};
    if (!QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &own, sizeof own, nullptr)
        || (own.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) == 0)
    {
        CloseHandle(job);
        GTEST_SKIP() << "this system does not tell the calling process its job's limits";
    }
    EXPECT_EQ(JobMemoryLimit(), 64 * GiB) << "the process limit is the tighter one";

    JOBOBJECT_CPU_RATE_CONTROL_INFORMATION rate{};
    rate.ControlFlags = JOB_OBJECT_CPU_RATE_CONTROL_ENABLE | JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP;
    rate.CpuRate = 5000;  // half of the machine, in hundredths of a per cent
    if (SetInformationJobObject(job, JobObjectCpuRateControlInformation, &rate, sizeof rate))
    {
        EXPECT_EQ(JobCpuQuota(8), 4000u) << "half of 8 processors";
        EXPECT_EQ(JobCpuQuota(0), std::nullopt);
    }
    CloseHandle(job);
}
