// LoadTests on directly registered tests in three shapes, at 1,000 and 10,000 tests. Building the
// run list should grow near n log n: bench/run.sh prints time(10000) / time(1000) for each shape
// (of the fastest of five runs), which should stay at most 15.
#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/testexecution/TestManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Declared dependencies are filled in the constructor, as a module's descriptor does.
class Descriptor : public Detection::ITestDescriptor
{
public:
    Descriptor(unsigned int id, const std::vector<unsigned int>& dependencies)
        : m_Id(id), m_Name("test" + std::to_string(id))
    {
        for (unsigned int dependency : dependencies)
            m_PluginDependencies.emplace_back(dependency, "needed");
    }

    Detection::ITest* CreateTest() override { return nullptr; }
    void ReleaseTest(Detection::ITest*) override {}
    void Release() override {}
    const char* GetName() override { return m_Name.c_str(); }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Id; }
    int GetVersion() override { return 1; }

private:
    unsigned int m_Id;
    std::string m_Name;
};

// A manager the benchmark may make, scanning nothing.
class Manager : public Detection::TestManager
{
public:
    Manager() = default;
    ~Manager() override = default;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList&) override {}
};

// For each test in registration order: its identity and the identities it depends on.
struct Shape
{
    std::vector<unsigned int> ids;
    std::vector<std::vector<unsigned int>> dependencies;

    void Add(unsigned int id, std::vector<unsigned int> needs)
    {
        ids.push_back(id);
        dependencies.push_back(std::move(needs));
    }
};

// Test i needs test i - 1, and the chain is registered from its end: every test is deferred.
Shape ReversedChain(unsigned int count)
{
    Shape shape;
    for (unsigned int i = count; i-- > 0;)
        shape.Add(i, i > 0 ? std::vector<unsigned int>{i - 1} : std::vector<unsigned int>{});
    return shape;
}

// Test i needs the three tests registered after it.
Shape Lattice(unsigned int count)
{
    Shape shape;
    for (unsigned int i = 0; i < count; ++i)
    {
        std::vector<unsigned int> needs;
        for (unsigned int j = i + 1; j <= i + 3 && j < count; ++j)
            needs.push_back(j);
        shape.Add(i, needs);
    }
    return shape;
}

// A random acyclic graph: each test needs about four tests of lower rank, ranks shuffled against
// the registration order.
Shape RandomAcyclic(unsigned int count)
{
    std::mt19937 random(count);
    std::vector<unsigned int> byRank(count);
    for (unsigned int i = 0; i < count; ++i)
        byRank[i] = i;
    std::shuffle(byRank.begin(), byRank.end(), random);
    std::vector<std::vector<unsigned int>> needs(count);
    for (unsigned int rank = 1; rank < count; ++rank)
    {
        for (int k = 0; k < 4; ++k)
            needs[byRank[rank]].push_back(byRank[random() % rank]);
    }
    Shape shape;
    for (unsigned int i = 0; i < count; ++i)
        shape.Add(i, needs[i]);
    return shape;
}

void LoadTests(benchmark::State& state, Shape (*make)(unsigned int))
{
    const Shape shape = make(static_cast<unsigned int>(state.range(0)));
    std::vector<Descriptor> tests;  // side by side, as a module's descriptors usually are
    tests.reserve(shape.ids.size());
    for (std::size_t i = 0; i < shape.ids.size(); ++i)
        tests.emplace_back(shape.ids[i], shape.dependencies[i]);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto manager = std::make_unique<Manager>();
        for (Descriptor& test : tests)
            manager->RegisterPlugin(&test);
        state.ResumeTiming();

        manager->LoadTests();
        benchmark::DoNotOptimize(manager->GetNumTests());

        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}
// With repetitions, the least disturbed run of each: the machine is shared.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", Minimum);
    b->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK_CAPTURE(LoadTests, ReversedChain, ReversedChain)->Apply(Sizes);
BENCHMARK_CAPTURE(LoadTests, Lattice, Lattice)->Apply(Sizes);
BENCHMARK_CAPTURE(LoadTests, RandomAcyclic, RandomAcyclic)->Apply(Sizes);
