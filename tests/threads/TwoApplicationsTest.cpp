// Hosts that drive applications from several threads: every call waits for the one in progress,
// the shipped modules are loaded once per process and shared, and each application sees its own
// records, whole, until it releases them.

#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/Information.h"
#include "detectionapi/localization/LocalizedString.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#define DETECTIONAPI_TEST_HEAP_IN_USE 1
#endif

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Points the library's store at a directory of the test's own for the whole program: the
// threads must not set the environment while the other one reads it.
class PrivateStore : public ::testing::Environment
{
public:
    void SetUp() override
    {
#if !defined(_WIN32)
        setenv("DETECTIONAPI_REGISTRY", m_directory.Path().c_str(), 1);
#endif
    }

private:
    TemporaryDirectory m_directory;
};
const ::testing::Environment* const g_store = ::testing::AddGlobalTestEnvironment(new PrivateStore);

int Cycles()
{
    // The ThreadSanitizer build runs fewer: it is many times slower, and races show in a few.
    const char* text = std::getenv("DETECTIONAPI_THREAD_CYCLES");
    const int cycles = text != nullptr ? std::atoi(text) : 0;
    return cycles > 0 ? cycles : 100;
}

// One cycle as a host runs it: create, load, run, read every record, release. Returns what
// went wrong, empty when nothing did.
std::string Cycle()
{
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    if (application == nullptr)
        return "no application";
    std::string problem;
    try
    {
        application->LoadTestDLLs();
        application->LoadInterpreterDLLs();
        application->Run();
        const std::vector<Information*> requirements = application->GetRequirementList();
        const std::vector<Information*> information = application->GetInformationList();
        if (information.empty())
            problem = "no information records";
        for (const std::vector<Information*>* list : {&requirements, &information})
            for (Information* record : *list)
                if (record == nullptr || record->GetTagName().empty() || record->GetValueString().empty())
                    problem = "a record without a tag or value";
        if (application->GetLoadedPluginsInfo().find("System requirements") == std::string::npos)
            problem = "the shipped interpreter is not loaded";
    }
    catch (const std::exception& failure)
    {
        problem = failure.what();
    }
    catch (...)
    {
        problem = "an exception of an unknown kind";
    }
    ReleaseApplication(&application);
    return problem;
}

TEST(TwoApplicationsTest, TwoThreadsCreateLoadRunAndReleaseAtOnceWithoutHarm)
{
    const int cycles = Cycles();
    std::atomic<int> failures{0};
    std::vector<std::string> firstProblem(2);
    const auto work = [&](int thread) {
        for (int i = 0; i < cycles; ++i)
        {
            const std::string problem = Cycle();
            if (!problem.empty() && failures++ == 0)
                firstProblem[thread] = problem;
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0) << firstProblem[0] << firstProblem[1];
}

TEST(TwoApplicationsTest, AnApplicationKeepsItsRecordsWhileAnotherComesAndGoes)
{
    Detection::IApplication* kept = nullptr;
    CreateApplication(&kept);
    ASSERT_NE(kept, nullptr);
    kept->LoadTestDLLs();
    kept->LoadInterpreterDLLs();
    kept->Run();
    const std::vector<Information*> before = kept->GetInformationList();
    ASSERT_FALSE(before.empty());
    std::vector<std::string> values;
    for (Information* record : before)
        values.push_back(record->GetValueString());

    // Another thread runs whole cycles meanwhile: the same modules, other records.
    std::thread other([] {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Cycle(), "");
    });
    other.join();

    const std::vector<Information*> after = kept->GetInformationList();
    ASSERT_EQ(after, before);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i]->GetValueString(), values[i]) << after[i]->GetTagName();
    ReleaseApplication(&kept);
}

TEST(TwoApplicationsTest, RecordsGoWithTheirApplicationWhileAnotherKeepsTheModulesLoaded)
{
#if defined(DETECTIONAPI_TEST_HEAP_IN_USE)
    // The kept application holds the modules loaded, so only the records of each released one
    // can go: about 4 KiB a cycle that would otherwise stay until the process ends.
    Detection::IApplication* kept = nullptr;
    CreateApplication(&kept);
    ASSERT_NE(kept, nullptr);
    kept->LoadTestDLLs();
    kept->LoadInterpreterDLLs();
    kept->Run();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Cycle(), "");
    const std::size_t before = mallinfo2().uordblks;
    constexpr int Cycles = 200;
    for (int i = 0; i < Cycles; ++i)
        ASSERT_EQ(Cycle(), "");
    const std::size_t after = mallinfo2().uordblks;
    const double perCycle = after > before ? static_cast<double>(after - before) / Cycles : 0.0;
    EXPECT_LT(perCycle, 512.0) << "heap in use grew by " << perCycle << " bytes a cycle";
    ReleaseApplication(&kept);
#else
    GTEST_SKIP() << "needs glibc's count of the heap in use, which the sanitizers replace";
#endif
}

TEST(TwoApplicationsTest, PlainEntryPointsAndLocalizationFromTwoThreads)
{
    TemporaryDirectory directory;
    const std::string english = directory.Write("en.ini", "[localization]\nGreeting=Hello\n");
    const std::string german = directory.Write("de.ini", "[localization]\nGreeting=Hallo\n");
    std::atomic<int> wrong{0};
    // Each thread sets its file and reads a text; the other thread may have set its own file in
    // between, so either text is right, but never a torn or empty one.
    const auto work = [&](const std::string& ini) {
        for (int i = 0; i < 200; ++i)
        {
            SetIniPath(ini);
            const std::string text = GetLocalizedString("Greeting");
            if (text != "Hello" && text != "Hallo")
                ++wrong;
            ETestResult verdict = TestNotEvaluated;
            QueryInfo("", nullptr, 0, nullptr, 0, &verdict);
            CloseDetectionAPI();
        }
    };
    std::thread first(work, english);
    std::thread second(work, german);
    first.join();
    second.join();
    EXPECT_EQ(wrong.load(), 0);
    SetIniPath("");
}
}  // namespace
