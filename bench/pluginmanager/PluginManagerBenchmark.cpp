// The manager's Load + Unload over a tree of N module files, beside a baseline that only loads
// the same files, looks up their entry point and frees them: the loader's own cost, which the
// manager cannot avoid. The manager should stay close to the baseline and grow linearly with N.
#include "detectionapi/platform/Module.h"
#include "detectionapi/pluginmanager/PluginIterator.h"
#include "detectionapi/pluginmanager/PluginManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// N copies of the module, 100 to a sub-directory, named by their number.
class ModuleTree
{
public:
    explicit ModuleTree(int count)
        : m_Root(fs::temp_directory_path() /
                 ("detectionapi-bench-" + std::to_string(getpid()) + "-" + std::to_string(count)))
    {
        fs::remove_all(m_Root);
        for (int i = 0; i < count; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof name, "plugin_%04d.tst", i + 1);
            const fs::path directory = m_Root / ("group_" + std::to_string(i / 100));
            fs::create_directories(directory);
            fs::copy_file(BENCH_MODULE, directory / name);
            m_Files.push_back((directory / name).string());
        }
    }
    ~ModuleTree() { fs::remove_all(m_Root); }

    std::string Root() const { return m_Root.string(); }
    const std::vector<std::string>& Files() const { return m_Files; }

private:
    fs::path m_Root;
    std::vector<std::string> m_Files;  // in the order the manager visits them
};

const ModuleTree& Tree(int count)
{
    static std::map<int, ModuleTree> trees;
    auto found = trees.find(count);
    if (found == trees.end())
        found = trees.emplace(count, count).first;
    return found->second;
}

class TreeManager : public PluginManagerAPI::PluginManager
{
public:
    explicit TreeManager(std::string root) : m_Root(std::move(root)) {}
    ~TreeManager() override { Unload(); }

    unsigned int Count()
    {
        unsigned int count = 0;
        PluginManagerAPI::PluginIterator* iterator = CreateIterator();
        for (auto* plugin = iterator->First(); plugin != nullptr; plugin = iterator->Next())
            ++count;
        ReleaseIterator(iterator);
        return count;
    }

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& list) override
    {
        list.Add(PluginManagerAPI::SearchPattern(m_Root, "*.tst", true));
    }

private:
    std::string m_Root;
};

void ManagerLoadUnload(benchmark::State& state, int count)
{
    const ModuleTree& tree = Tree(count);
    for (auto _ : state)
    {
        TreeManager manager(tree.Root());
        manager.Load();
        if (manager.Count() != static_cast<unsigned int>(count))
            state.SkipWithError("not every module was registered");
        manager.Unload();
    }
}

void LoaderOnly(benchmark::State& state, int count)
{
    const ModuleTree& tree = Tree(count);
    std::vector<Platform::ModuleHandle> modules;
    modules.reserve(tree.Files().size());
    for (auto _ : state)
    {
        for (const std::string& file : tree.Files())
        {
            Platform::ModuleHandle module = Platform::LoadModule(file);
            benchmark::DoNotOptimize(Platform::FindModuleFunction(module, "GetPluginManagerAPIInterface"));
            modules.push_back(module);
        }
        for (Platform::ModuleHandle module : modules)
            Platform::CloseModule(module);
        modules.clear();
    }
}

// The run script pairs "<name>" with "<name>_Baseline".
const bool registered = [] {
    for (int count : {10, 100, 1000})
    {
        const std::string name = "PluginManagerLoadUnload/N=" + std::to_string(count);
        benchmark::RegisterBenchmark(name.c_str(), ManagerLoadUnload, count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "_Baseline").c_str(), LoaderOnly, count)->Unit(benchmark::kMillisecond);
    }
    return true;
}();
}  // namespace
