// The default localization file: "interpreter_local.ini" beside the host's executable, chosen at
// the first lookup of a process unless SetIniPath came first. Each case runs the probe host in a
// fresh process, copied into a directory of its own; the library stays in the build tree, so it
// never lies beside the copy, and the probe runs in another directory that holds a decoy file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/PlatformRules.h"
#include "support/RunProgram.h"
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
    ProcessSetup setup;
    setup.workingDirectory = workingDirectory;
    const ProcessRun process = RunProcess(program, steps, setup);
    ProbeRun run;
    run.exitStatus = process.exitStatus;
    // The probe prints text lines, which end as the platform's text streams end them.
    const std::string& text = process.out;
    const std::string lineEnd = PlatformRules::kThis.lineEnd;
    for (std::size_t begin = 0, end; (end = text.find(lineEnd, begin)) != std::string::npos; begin = end + lineEnd.size())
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
        // With the original's extension: Windows runs only files named as programs.
        const std::filesystem::path copy =
            hostDirectory / ("probe" + std::filesystem::path(LOCALIZATION_PROBE).extension().string());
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

// As deep as the system lets a host lie: past the 1024 characters of a fixed buffer on POSIX;
// Windows starts no program, and reads no profile file, from a path of MAX_PATH characters or
// more, so there the file beside the host takes the longest path it may have.
TEST_F(LocalizationDefaultTest, AnExecutableAsDeepAsTheSystemAllowsStillFindsItsFile)
{
    const std::string fileName = "interpreter_local.ini";
    const std::size_t longest = PlatformRules::kThis.longestPath;
    const std::filesystem::path deep = m_root.Deep(longest == 0 ? 1500 : longest - fileName.size() - 1);
    const std::string probe = PlaceProbe(deep);
    WriteFile(deep / fileName, "[localization]\nyes=Deep\n");
    ASSERT_GT(probe.size(), longest == 0 ? 1024u : 200u);
    EXPECT_EQ(Run(probe, {"get", "yes"}), (std::vector<std::string>{"Deep"}));
}

}  // namespace
