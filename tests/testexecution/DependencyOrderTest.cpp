// The ordering pieces behind the test manager, on plain graphs: the rotation and introspective
// sort (which must stay inside their range whatever the comparison answers), the strongly
// connected components and the stable topological repair.
#include "detectionapi/testexecution/internal/DependencySort.h"
#include "detectionapi/testexecution/internal/StrongComponents.h"
#include "detectionapi/testexecution/internal/TopologicalRepair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace Detection::TestOrder;
using Graph = std::vector<std::vector<std::size_t>>;

namespace
{
// Tests named by letters with their direct dependencies, as in "K:L" (K depends on L).
struct Relation
{
    std::set<std::pair<char, char>> dependsOn;

    explicit Relation(const std::vector<std::string>& pairs)
    {
        for (const std::string& pair : pairs)
            dependsOn.emplace(pair[0], pair[2]);
    }
    bool operator()(char dependent, char dependency) const { return dependsOn.count({dependent, dependency}) != 0; }
};

std::vector<std::size_t> Iota(std::size_t count)
{
    std::vector<std::size_t> values(count);
    std::iota(values.begin(), values.end(), std::size_t{0});
    return values;
}

// Whether every node of order comes after every node of order it depends on.
bool RespectsDependencies(const std::vector<std::size_t>& order, const Graph& dependencies)
{
    std::vector<std::size_t> position(dependencies.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        position[order[i]] = i;
    for (std::size_t node : order)
    {
        for (std::size_t dependency : dependencies[node])
        {
            if (position[dependency] > position[node])
                return false;
        }
    }
    return true;
}

// A random acyclic graph: every node depends on up to degree nodes of lower rank, with the ranks
// shuffled so that node numbers say nothing about the order.
Graph RandomAcyclicGraph(std::size_t count, std::size_t degree, std::mt19937& random)
{
    std::vector<std::size_t> byRank = Iota(count);
    std::shuffle(byRank.begin(), byRank.end(), random);
    Graph dependencies(count);
    for (std::size_t rank = 1; rank < count; ++rank)
    {
        std::uniform_int_distribution<std::size_t> lower(0, rank - 1);
        for (std::size_t i = 0; i < degree; ++i)
            dependencies[byRank[rank]].push_back(byRank[lower(random)]);
    }
    return dependencies;
}
}  // namespace

TEST(SortByRotation, MovesATestOnlyPastTheFirstOrTheTestsJustBeforeItThatItDependsOn)
{
    struct Case
    {
        std::string deferred;
        std::vector<std::string> relation;
        std::string expected;
    } const cases[] = {
        {"", {}, ""},
        {"A", {"A:A"}, "A"},
        {"KLM", {"L:M", "K:L"}, "KLM"},          // already ahead of what each depends on
        {"LMK", {"L:M", "K:L"}, "KLM"},          // K depends on the first test: to the front
        {"XYZ", {"X:Z"}, "XYZ"},                 // Z never meets X
        {"PQRS", {"P:R", "S:Q"}, "PQRS"},        // S meets only P and R, so it stays behind Q
        {"CAB", {"C:B", "B:A"}, "CBA"},          // B moves in front of the run it depends on
        {"ABCD", {"D:C", "D:B"}, "ADBC"},        // ... and stops at the first test it does not
        {"ABCD", {"D:C", "D:A"}, "DABC"},        // the first test comes before the neighbours
        {"ABC", {"B:A", "C:B", "C:A"}, "CBA"},   // each one in turn reaches the front
    };
    for (const Case& c : cases)
    {
        std::string order = c.deferred;
        SortByRotation(order.begin(), order.end(), Relation(c.relation));
        EXPECT_EQ(order, c.expected) << c.deferred;
    }
}

TEST(SortDeferred, UpToThirtyTwoTestsIsExactlyTheRotationOrder)
{
    std::mt19937 random(7);
    for (std::size_t count : {2u, 17u, 31u, 32u})
    {
        const Graph dependencies = RandomAcyclicGraph(count, 2, random);
        const auto dependsOn = [&](std::size_t a, std::size_t b) {
            return std::find(dependencies[a].begin(), dependencies[a].end(), b) != dependencies[a].end();
        };
        std::vector<std::size_t> sorted = Iota(count), rotated = Iota(count);
        SortDeferred(sorted.begin(), sorted.end(), dependsOn);
        SortByRotation(rotated.begin(), rotated.end(), dependsOn);
        EXPECT_EQ(sorted, rotated) << count;
    }
}

TEST(SortDeferred, StaysInsideTheRangeAndKeepsEveryElementWhateverTheComparisonAnswers)
{
    // Comparisons that contradict themselves: random answers, always true (everything depends on
    // everything) and always false. The range is embedded between guard values that the sort
    // must neither read into the result nor overwrite.
    std::mt19937 random(11);
    const std::vector<std::pair<const char*, std::function<bool(std::size_t, std::size_t)>>> comparisons = {
        {"random", [&random](std::size_t, std::size_t) { return (random() & 1u) != 0; }},
        {"always", [](std::size_t, std::size_t) { return true; }},
        {"never", [](std::size_t, std::size_t) { return false; }},
    };
    const std::size_t guard = 1000000;
    for (const auto& comparison : comparisons)
    {
        for (std::size_t count : {0u, 1u, 2u, 3u, 32u, 33u, 34u, 100u, 1000u, 5000u})
        {
            std::vector<std::size_t> values(count + 2, guard);
            std::iota(values.begin() + 1, values.end() - 1, std::size_t{0});
            SortDeferred(values.begin() + 1, values.end() - 1, [&](std::size_t a, std::size_t b) {
                EXPECT_LT(a, count);
                EXPECT_LT(b, count);
                return comparison.second(a, b);
            });
            EXPECT_EQ(values.front(), guard);
            EXPECT_EQ(values.back(), guard);
            std::vector<std::size_t> inside(values.begin() + 1, values.end() - 1);
            std::sort(inside.begin(), inside.end());
            EXPECT_EQ(inside, Iota(count)) << comparison.first << " " << count;
        }
    }
}

TEST(FindStrongComponents, GroupsExactlyTheNodesThatReachEachOther)
{
    // Random graphs with cycles, compared with reachability computed the slow way.
    std::mt19937 random(3);
    for (int round = 0; round < 30; ++round)
    {
        const std::size_t count = 1 + random() % 25;
        Graph edges(count);
        for (std::size_t node = 0; node < count; ++node)
        {
            const std::size_t degree = random() % 4;
            for (std::size_t i = 0; i < degree; ++i)
                edges[node].push_back(random() % (count + 2));  // some targets are no nodes at all
        }
        std::vector<std::vector<bool>> reaches(count, std::vector<bool>(count, false));
        for (std::size_t start = 0; start < count; ++start)
        {
            std::vector<std::size_t> pending{start};
            reaches[start][start] = true;
            while (!pending.empty())
            {
                const std::size_t node = pending.back();
                pending.pop_back();
                for (std::size_t target : edges[node])
                {
                    if (target < count && !reaches[start][target])
                    {
                        reaches[start][target] = true;
                        pending.push_back(target);
                    }
                }
            }
        }
        const std::vector<std::size_t> components = FindStrongComponents(edges);
        ASSERT_EQ(components.size(), count);
        for (std::size_t a = 0; a < count; ++a)
        {
            for (std::size_t b = 0; b < count; ++b)
                EXPECT_EQ(components[a] == components[b], reaches[a][b] && reaches[b][a]) << a << " " << b;
        }
    }
}

TEST(FindStrongComponents, WalksAChainLongerThanAnyCallStack)
{
    const std::size_t count = 300000;
    Graph edges(count);
    for (std::size_t node = 0; node + 1 < count; ++node)
        edges[node].push_back(node + 1);
    edges.back().push_back(0);
    const std::vector<std::size_t> components = FindStrongComponents(edges);
    EXPECT_EQ(std::count(components.begin(), components.end(), components[0]), static_cast<std::ptrdiff_t>(count));
}

TEST(RepairOrder, KeepsAValidOrderAndOtherwiseRunsTheEarliestReadyTestNext)
{
    // Nodes 0..3 stand for P, Q, R, S: P depends on R, S on Q.
    const Graph pqrs = {{2}, {}, {}, {1}};
    struct Case
    {
        const char* title;
        std::vector<std::size_t> order;
        std::vector<std::size_t> expected;
    } const cases[] = {
        {"valid order unchanged", {1, 3, 2, 0}, {1, 3, 2, 0}},
        {"S R Q P repaired", {3, 2, 1, 0}, {2, 1, 3, 0}},
        {"only part of the graph", {3, 1}, {1, 3}},
        {"dependency outside the order counts as met", {0, 3}, {0, 3}},
        {"nothing to order", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairOrder(c.order, pqrs), c.expected) << c.title;
}

TEST(RepairOrder, GivesAValidPermutationOfLargeRandomOrders)
{
    std::mt19937 random(5);
    const Graph dependencies = RandomAcyclicGraph(2000, 4, random);
    std::vector<std::size_t> order = Iota(2000);
    std::shuffle(order.begin(), order.end(), random);
    const std::vector<std::size_t> repaired = RepairOrder(order, dependencies);
    EXPECT_TRUE(RespectsDependencies(repaired, dependencies));
    std::vector<std::size_t> sorted = repaired;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(2000));
}

TEST(RepairOrder, KeepsNodesCaughtInACycleAtTheEndInTheirOrder)
{
    // 1 and 2 wait on each other; 0 and 3 are free.
    const Graph dependencies = {{}, {2}, {1}, {}};
    EXPECT_EQ(RepairOrder({2, 0, 1, 3}, dependencies), (std::vector<std::size_t>{0, 3, 2, 1}));
}
