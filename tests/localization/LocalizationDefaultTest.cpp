// The default localization file: "interpreter_local.ini" beside the host's executable, chosen at
// the first lookup of a process unless SetIniPath came first. Each case runs the probe host in a
// fresh process, copied into a directory of its own; the library stays in the build tree, so it
// never lies beside the copy, and the probe runs in another directory that holds a decoy file.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"

namespace
{

struct ProbeRun
{
    int exitStatus = -1;
    std::vector<std::string> lines;
};

ProbeRun RunProbe(const std::string& program, const std::string& workingDirectory,
                  const std::vector<std::string>& steps)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& step : steps)
        argv.push_back(const_cast<char*>(step.c_str()));
    argv.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        return ProbeRun();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        if (chdir(workingDirectory.c_str()) == 0)
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(output[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    close(output[0]);

    ProbeRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    for (std::size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        run.lines.push_back(text.substr(begin, end - begin));
    return run;
}

class LocalizationDefaultTest : public testing::Test
{
protected:
    // Places a copy of the probe in hostDirectory (created if needed) and returns its path.
    std::string PlaceProbe(const std::filesystem::path& hostDirectory)
    {
        std::filesystem::create_directories(hostDirectory);
        const std::filesystem::path copy = hostDirectory / "probe";
        std::filesystem::copy_file(LOCALIZATION_PROBE, copy);
        return copy.string();
    }

    std::vector<std::string> Run(const std::string& probe, const std::vector<std::string>& steps)
    {
        const ProbeRun run = RunProbe(probe, m_workingDirectory.string(), steps);
        EXPECT_EQ(run.exitStatus, 0);
        return run.lines;
    }

    void SetUp() override
    {
        m_workingDirectory = m_root.Path() / "cwd";
        std::filesystem::create_directories(m_workingDirectory);
        WriteFile(m_workingDirectory / "interpreter_local.ini", "[localization]\nyes=FromWorkingDirectory\n");
        m_hostDirectory = m_root.Path() / "host";
        m_probe = PlaceProbe(m_hostDirectory);
        m_chosen = m_root.Write("chosen.ini", "[localization]\nyes=Oui\n");
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    void PlaceDefaultFile() const
    {
        WriteFile(m_hostDirectory / "interpreter_local.ini", "[localization]\nyes=Beside\n");
    }

    const TemporaryDirectory m_root;
    std::filesystem::path m_workingDirectory;
    std::filesystem::path m_hostDirectory;
    std::string m_probe;
    std::string m_chosen;
};

TEST_F(LocalizationDefaultTest, WithoutSetIniPathTheFileBesideTheExecutableIsRead)
{
    PlaceDefaultFile();
    EXPECT_EQ(Run(m_probe, {"get", "yes", "get", "no", "get", "yes"}),
              (std::vector<std::string>{"Beside", "no", "Beside"}));
}

TEST_F(LocalizationDefaultTest, WithoutAnyFileKeysComeBack)
{
    EXPECT_EQ(Run(m_probe, {"get", "yes", "get", "no"}), (std::vector<std::string>{"yes", "no"}));
}

TEST_F(LocalizationDefaultTest, SetIniPathBeforeTheFirstLookupMeansTheDefaultIsNeverApplied)
{
    PlaceDefaultFile();
    EXPECT_EQ(Run(m_probe, {"set", m_chosen, "get", "yes", "set", "", "get", "yes"}),
              (std::vector<std::string>{"Oui", "yes"}));
}

TEST_F(LocalizationDefaultTest, SetIniPathAfterLookupsAppliesToTheFollowingOnes)
{
    PlaceDefaultFile();
    EXPECT_EQ(Run(m_probe, {"get", "yes", "set", m_chosen, "get", "yes", "set", "", "get", "yes"}),
              (std::vector<std::string>{"Beside", "Oui", "yes"}));
}

TEST_F(LocalizationDefaultTest, SetIniPathAfterALookupWithoutAnyFile)
{
    EXPECT_EQ(Run(m_probe, {"get", "yes", "set", m_chosen, "get", "yes"}), (std::vector<std::string>{"yes", "Oui"}));
}

TEST_F(LocalizationDefaultTest, AnExecutablePathLongerThan1024CharactersStillFindsItsFile)
{
    std::filesystem::path deep = m_root.Path() / "deep";
    while (deep.string().size() < 1500)
        deep /= std::string(100, 'd');
    const std::string probe = PlaceProbe(deep);
    WriteFile(deep / "interpreter_local.ini", "[localization]\nyes=Deep\n");
    ASSERT_GT(probe.size(), 1024u);
    EXPECT_EQ(Run(probe, {"get", "yes"}), (std::vector<std::string>{"Deep"}));
}

}  // namespace
