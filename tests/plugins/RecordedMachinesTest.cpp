// The measurements replayed on recorded machines (the folder DETECTIONAPI_MACHINES_DIR): each
// NAME.tar.bz2 is unpacked and measured through DETECTIONAPI_SYSROOT, and what is stored is
// compared with what the tree itself says. Processors, cores, packages and the model come from
// NAME.console, the topology a mature discovery tool derived from the same tree (its
// NAME-disallowed.console, where there is one, also shows what the process's cpuset hides);
// memory and the limits come from the tree's own meminfo and cgroup files.
#include "SystemResultKeys.h"
#include "SystemTestRuns.h"

#include "detectionapi/resultdatabase/internal/ResultDatabase.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The objects of a console's tree, one per line: "  Core L#3 (P#1)".
struct ConsoleTopology
{
    unsigned int pus = 0;
    unsigned int cores = 0;
    unsigned int packages = 0;
    std::string model;                          ///< the first CPUModel="..."
    std::vector<std::vector<unsigned int>> coreProcessors;  ///< the PU P# numbers of each core
    std::vector<std::pair<unsigned int, std::set<unsigned int>>> kinds;  ///< efficiency, processors
};

// A console mask: 32-bit words "0x0000ffff,0xffffffff", most significant first.
std::set<unsigned int> MaskProcessors(const std::string& mask)
{
    std::vector<std::string> words;
    std::istringstream parts(mask);
    std::string word;
    while (std::getline(parts, word, ','))
        words.push_back(word);
    std::set<unsigned int> cpus;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const unsigned long bits = std::stoul(words[i], nullptr, 16);
        const unsigned int base = static_cast<unsigned int>((words.size() - 1 - i) * 32);
        for (unsigned int bit = 0; bit < 32; ++bit)
            if ((bits >> bit) & 1u)
                cpus.insert(base + bit);
    }
    return cpus;
}

// Physical cores of each kind, where the console shows two: the higher efficiency number is the
// faster kind.
std::optional<std::pair<unsigned int, unsigned int>> CoresOfEachKind(const ConsoleTopology& topology)
{
    if (topology.kinds.size() != 2)
        return std::nullopt;
    const auto& faster = topology.kinds[0].first > topology.kinds[1].first ? topology.kinds[0] : topology.kinds[1];
    const auto& slower = &faster == &topology.kinds[0] ? topology.kinds[1] : topology.kinds[0];
    std::pair<unsigned int, unsigned int> counts{0, 0};
    for (const std::vector<unsigned int>& core : topology.coreProcessors)
    {
        if (core.empty())
            continue;
        counts.first += faster.second.count(core.front()) != 0 ? 1 : 0;
        counts.second += slower.second.count(core.front()) != 0 ? 1 : 0;
    }
    return counts;
}

ConsoleTopology ParseConsole(const fs::path& path)
{
    ConsoleTopology topology;
    std::istringstream lines(ReadAll(path));
    std::string line;
    // Objects the system does not number (POWER's packages) have no "P#".
    const std::regex object(R"(^\s*(PU|Core|Package) L#\d+(?: \(P#(\d+))?)");
    const std::regex model(R"re(CPUModel="([^"]*)")re");
    const std::regex kind(R"(^CPU kind #\d+ efficiency (\d+) cpuset (\S+))");
    std::smatch match;
    while (std::getline(lines, line))
    {
        if (std::regex_search(line, match, object))
        {
            const std::string type = match[1];
            ++(type == "PU" ? topology.pus : type == "Core" ? topology.cores : topology.packages);
            if (type == "Core")
                topology.coreProcessors.emplace_back();
            else if (type == "PU" && !topology.coreProcessors.empty() && match[2].matched)
                topology.coreProcessors.back().push_back(static_cast<unsigned int>(std::stoul(match[2])));
        }
        if (topology.model.empty() && std::regex_search(line, match, model))
            topology.model = match[1];
        if (std::regex_search(line, match, kind))
            topology.kinds.emplace_back(static_cast<unsigned int>(std::stoul(match[1])), MaskProcessors(match[2]));
    }
    return topology;
}

// MemTotal of the tree's meminfo, in MiB.
std::optional<std::uint32_t> MemTotalMiB(const fs::path& root)
{
    std::smatch match;
    const std::string text = ReadAll(root / "proc/meminfo");
    const std::regex total(R"(MemTotal:\s+(\d+) kB)");
    if (!std::regex_search(text, match, total))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoull(match[1]) / 1024);
}

// Whether any cgroup file of the tree sets a limit: a name of names with a value that is not the
// file's "no limit".
bool AnyLimit(const fs::path& root, std::initializer_list<const char*> names)
{
    for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().filename().string();
        if (std::find(names.begin(), names.end(), name) == names.end())
            continue;
        std::string value = ReadAll(entry.path());
        value = value.substr(0, value.find_first_of(" \n"));
        if (value.empty() || value == "max" || value == "-1")
            continue;
        if (value.size() < 19 || value < "4611686018427387904")  // below 2^62
            return true;
    }
    return false;
}

std::string MachinesDirectory()
{
    const char* set = std::getenv("DETECTIONAPI_MACHINES_DIR");
    return set != nullptr && set[0] != '\0' ? set : DETECTIONAPI_MACHINES_DIR;
}

std::vector<std::string> MachineNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(MachinesDirectory(), error))
    {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".tar.bz2";
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Sets DETECTIONAPI_SYSROOT for the object's life.
class SystemRoot
{
public:
    explicit SystemRoot(const std::string& root) { setenv("DETECTIONAPI_SYSROOT", root.c_str(), 1); }
    ~SystemRoot() { unsetenv("DETECTIONAPI_SYSROOT"); }
    SystemRoot(const SystemRoot&) = delete;
    SystemRoot& operator=(const SystemRoot&) = delete;
};

std::optional<std::uint32_t> Number(const Detection::ResultDatabase& database, const char* key)
{
    if (database.GetCount("%s", key) == 0)
        return std::nullopt;
    return database.GetULong("%s", 0, key);
}

class RecordedMachine : public testing::TestWithParam<std::string>
{
};
}  // namespace

TEST(RecordedMachines, TheFolderHoldsMachines)
{
    EXPECT_FALSE(MachineNames().empty()) << "no NAME.tar.bz2 in " << MachinesDirectory();
}

TEST_P(RecordedMachine, StoresWhatItsTreeAndItsConsoleSay)
{
    const std::string name = GetParam();
    const fs::path machines = MachinesDirectory();
    TemporaryDirectory unpacked;
    const std::string command = "tar -xjf '" + (machines / (name + ".tar.bz2")).string() + "' -C '" +
                                unpacked.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // One top folder stands for "/"; its name is not always the machine's.
    std::vector<fs::path> tops;
    for (const auto& entry : fs::directory_iterator(unpacked.Path()))
        tops.push_back(entry.path());
    ASSERT_EQ(tops.size(), 1u);
    const fs::path root = tops.front();

    const ConsoleTopology allowed = ParseConsole(machines / (name + ".console"));
    const fs::path disallowedConsole = machines / (name + "-disallowed.console");
    const ConsoleTopology whole = fs::exists(disallowedConsole) ? ParseConsole(disallowedConsole) : allowed;

    Detection::ResultDatabase database;
    {
        const SystemRoot sysroot(root.string());
        SystemTests::RunOsTest(&database);
        SystemTests::RunCpuTest(&database);
        SystemTests::RunMemoryTest(&database);
    }
    using namespace SystemKeys;
    SCOPED_TRACE(database.Output());

    EXPECT_EQ(Number(database, CpuLogicalCores), whole.pus);
    EXPECT_EQ(Number(database, CpuPhysicalCores), whole.cores);
    EXPECT_EQ(Number(database, CpuPackages), whole.packages);
    EXPECT_EQ(Number(database, CpuAllowedCores), allowed.pus) << "the cpuset's processors";
    if (!allowed.model.empty())
    {
        ASSERT_EQ(database.GetCount(CpuName), 1u);
        EXPECT_EQ(database.GetString(CpuName, 0), allowed.model);
    }
    if (const auto kinds = CoresOfEachKind(whole))
    {
        EXPECT_EQ(Number(database, CpuPerformanceCores), kinds->first);
        EXPECT_EQ(Number(database, CpuEfficiencyCores), kinds->second);
    }
    else
    {
        EXPECT_EQ(database.GetCount(CpuPerformanceCores), 0u) << "one kind of processor";
        EXPECT_EQ(database.GetCount(CpuEfficiencyCores), 0u);
    }
    if (AnyLimit(root, {"cpu.max", "cpu.cfs_quota_us"}))
    {
        EXPECT_LE(Number(database, CpuUsableCores).value_or(~0u), allowed.pus);
        EXPECT_EQ(database.GetCount(CpuQuotaMillicores), 1u);
    }
    else
    {
        EXPECT_EQ(Number(database, CpuUsableCores), allowed.pus);
        EXPECT_EQ(database.GetCount(CpuQuotaMillicores), 0u);
    }

    const std::optional<std::uint32_t> total = MemTotalMiB(root);
    EXPECT_EQ(Number(database, MemoryTotalMiB), total);
    if (!total)
    {
        EXPECT_EQ(database.GetCount("unknown.%s", MemoryTotalMiB), 1u) << "a missing value says why";
        EXPECT_EQ(database.GetCount(MemoryUsableMiB), 0u);
    }
    else if (AnyLimit(root, {"memory.max", "memory.limit_in_bytes"}))
    {
        EXPECT_LE(Number(database, MemoryUsableMiB).value_or(~0u), *total);
    }
    else
    {
        EXPECT_EQ(Number(database, MemoryUsableMiB), total);
        EXPECT_EQ(database.GetCount(MemoryLimitMiB), 0u);
    }

    // Values with no file below the root are not taken from the live machine.
    for (const auto& [file, key] : {std::pair{"proc/sys/kernel/osrelease", OsKernelRelease},
                                    std::pair{"proc/sys/kernel/arch", OsArchitecture},
                                    std::pair{"proc/sys/kernel/ostype", OsKernelName}})
        EXPECT_EQ(database.GetCount("%s", key), fs::exists(root / file) ? 1u : 0u) << key;
    if (!fs::exists(root / "proc/sys/kernel/arch"))
    {
        EXPECT_EQ(database.GetCount(CpuFeatures), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, RecordedMachine, testing::ValuesIn(MachineNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RecordedMachine);
