// The store shared by several processes: concurrent writers, and writers killed mid-commit.

#include "RegistryTestSupport.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace RegistryTest
{
namespace
{

using Processes = StoreTest;

// Runs `work` in a child process, which leaves with the exit code `work` returns.
template <typename Work>
pid_t Spawn(Work work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    return child;
}

int ExitCodeOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(Processes, TwoWritersOfOneKeyLoseNeithersValues)
{
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const int kValues = 1000;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w)
    {
        writers[w] = Spawn(
            [&, w]
            {
                ::close(start[1]);
                char go;
                if (::read(start[0], &go, 1) != 0)  // both start when the pipe is closed
                    return 2;
                for (int i = 0; i < kValues; ++i)
                {
                    const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
                    if (Write(HKEY_CURRENT_USER, "Software\\Shared", name, Reg::TypeSz, name + '\0') != Reg::Success)
                        return 1;
                }
                return 0;
            });
        ASSERT_GT(writers[w], 0);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t writer : writers)
        EXPECT_EQ(ExitCodeOf(writer), 0);

    HKEY key = nullptr;
    ASSERT_EQ(Reg::OpenKey(HKEY_CURRENT_USER, "Software\\Shared", Reg::AccessRead, &key), Reg::Success);
    int missing = 0;
    for (int w = 0; w < 2; ++w)
    {
        for (int i = 0; i < kValues; ++i)
        {
            const std::string name = "w" + std::to_string(w) + "-" + std::to_string(i);
            std::uint32_t type;
            std::string data;
            if (Query(key, name, type, data) != Reg::Success || data != name + '\0')
                ++missing;
        }
    }
    Reg::CloseKey(key);
    EXPECT_EQ(missing, 0);
}

// Every commit of the writer below stores one generation: kStateValues values, all holding the
// generation's number, so a store holding two different numbers was written half.
const int kStateValues = 40;

std::string StateValueName(int i) { return "value" + std::to_string(i); }

// The generation the store holds: 0 before the first commit, -1 when it is not whole.
int StoredGeneration()
{
    HKEY key = nullptr;
    if (Reg::OpenKey(HKEY_CURRENT_USER, "Software\\State", Reg::AccessRead, &key) != Reg::Success)
        return 0;
    std::string first;
    int generation = -1;
    for (int i = 0; i < kStateValues; ++i)
    {
        std::uint32_t type;
        std::string data;
        if (Query(key, StateValueName(i), type, data) != Reg::Success || (i > 0 && data != first))
        {
            generation = -1;
            break;
        }
        if (i == 0)
        {
            first = data;
            generation = std::atoi(data.c_str() + 64);
        }
    }
    Reg::CloseKey(key);
    return generation;
}

int WriteGenerationsForever()
{
    for (int generation = StoredGeneration() + 1;; ++generation)
    {
        HKEY key = nullptr;
        if (Reg::CreateKey(HKEY_CURRENT_USER, "Software\\State", Reg::AccessAll, &key, nullptr) != Reg::Success)
            return 1;
        // Long values, so that a kill often lands while the file is being written.
        const std::string data = std::string(64, 'g') + std::to_string(generation) + '\0';
        for (int i = 0; i < kStateValues; ++i)
            Reg::SetValue(key, StateValueName(i).c_str(), Reg::TypeSz,
                          reinterpret_cast<const unsigned char*>(data.data()), static_cast<std::uint32_t>(data.size()));
        if (Reg::CloseKey(key) != Reg::Success)
            return 1;
    }
}

TEST_F(Processes, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewStoreWhole)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> microseconds(0, 20000);

    int last = 0;
    for (int round = 0; round < 40; ++round)
    {
        const pid_t writer = Spawn(WriteGenerationsForever);
        ASSERT_GT(writer, 0);
        // Every eighth round waits long enough for whole commits even on a slow, loaded machine
        // (fsync can take tens of milliseconds), so some writer always gets its state in.
        const int extra = round % 8 == 7 ? 250000 : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random) + extra));
        ::kill(writer, SIGKILL);
        ASSERT_EQ(ExitCodeOf(writer), 128 + SIGKILL) << "round " << round;

        const int stored = StoredGeneration();
        ASSERT_GE(stored, last) << "round " << round << ": the store is not whole or went back";
        last = stored;
        for (const std::string& name : Entries(store_))
            ASSERT_EQ(name.find(".corrupt"), std::string::npos) << name;
    }
    EXPECT_GT(last, 0) << "no writer ever committed";

    // The temporary files of killed writers go with the next commit.
    ASSERT_EQ(Write(HKEY_CURRENT_USER, "Software", "after", Reg::TypeSz, Bytes("x", 2)), Reg::Success);
    EXPECT_EQ(Entries(store_), (std::vector<std::string>{"HKEY_CURRENT_USER.lock", "HKEY_CURRENT_USER.txt"}));
    EXPECT_EQ(StoredGeneration(), last);
}

}  // namespace
}  // namespace RegistryTest
