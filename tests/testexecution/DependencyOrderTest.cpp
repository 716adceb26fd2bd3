// The ordering pieces behind the test manager, on plain graphs: the rotation and introspective
// sort (which must stay inside their range whatever the comparison answers), the identity index,
// the strongly connected components and the stable topological repair.
#include "detectionapi/testexecution/internal/DependencySort.h"
#include "detectionapi/testexecution/internal/IdIndex.h"
#include "detectionapi/testexecution/internal/ReadySet.h"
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

using namespace Detection::TestExecutionInternal;
using Graph = std::vector<std::vector<Node>>;
using Nodes = std::vector<Node>;

namespace
{
Adjacency ToAdjacency(const Graph& lists)
{
    Adjacency adjacency;
    for (const Nodes& targets : lists)
    {
        adjacency.AddNode();
        for (Node target : targets)
            adjacency.AddEdge(target);
    }
    return adjacency;
}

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

Nodes Iota(std::size_t count)
{
    Nodes values(count);
    std::iota(values.begin(), values.end(), Node{0});
    return values;
}

// Whether every node of order comes after every node of order it depends on.
bool RespectsDependencies(const Nodes& order, const Graph& dependencies)
{
    Nodes position(dependencies.size(), 0);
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
    Nodes byRank = Iota(count);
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
        Nodes sorted = Iota(count), rotated = Iota(count);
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
    const Node guard = 1000000;
    for (const auto& comparison : comparisons)
    {
        for (std::size_t count : {0u, 1u, 2u, 3u, 32u, 33u, 34u, 100u, 1000u, 5000u})
        {
            Nodes values(count + 2, guard);
            std::iota(values.begin() + 1, values.end() - 1, Node{0});
            SortDeferred(values.begin() + 1, values.end() - 1, [&](std::size_t a, std::size_t b) {
                EXPECT_LT(a, count);
                EXPECT_LT(b, count);
                return comparison.second(a, b);
            });
            EXPECT_EQ(values.front(), guard);
            EXPECT_EQ(values.back(), guard);
            Nodes inside(values.begin() + 1, values.end() - 1);
            std::sort(inside.begin(), inside.end());
            EXPECT_EQ(inside, Iota(count)) << comparison.first << " " << count;
        }
    }
}

TEST(IdIndex, FindsEveryIdentityAtItsFirstPositionAndKnowsTheAbsent)
{
    // Scattered identities (consecutive ones, ones that differ only in their high bits, the
    // extremes) go to the hashed table; close ones, with gaps and repeats, to the direct array,
    // whose edges are probed just outside.
    const auto scattered = [](std::size_t count) {
        std::vector<unsigned int> ids;
        for (unsigned int i = 0; i < count; ++i)
            ids.push_back(i % 3 == 0 ? i : i % 3 == 1 ? (i << 20) : 0xFFFFFFFFu - i);
        return ids;
    };
    const auto close = [](std::size_t count) {
        std::vector<unsigned int> ids;
        for (unsigned int i = 0; i < count; ++i)
            ids.push_back(7000u + (i * 7u) % static_cast<unsigned int>(count + count / 2 + 1));
        return ids;
    };
    const std::vector<std::vector<unsigned int>> lists = {
        {}, {5u}, {0xFFFFFFFFu, 0u}, {0xFFFFFFFFu, 0xFFFFFFFEu}, {4u, 4u, 6u},
        scattered(7), scattered(1000), close(7), close(1000)};
    for (const std::vector<unsigned int>& ids : lists)
    {
        const IdIndex index(ids);
        std::set<unsigned int> seen;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            if (seen.insert(ids[i]).second)  // a repeated identity keeps its first position
            {
                EXPECT_EQ(index.Find(ids[i]), i) << ids.size() << " " << ids[i];
            }
            else
            {
                EXPECT_LT(index.Find(ids[i]), i) << ids.size() << " " << ids[i];
            }
        }
        std::vector<unsigned int> absent = {2u, 5u, 1u << 19, 0xFFFFFFFEu, 123456789u, 6999u, 8501u, 8502u};
        if (!ids.empty())
        {
            const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
            absent.push_back(*lowest - 1);
            absent.push_back(*highest + 1);
        }
        for (unsigned int id : absent)
        {
            if (seen.count(id) == 0)
            {
                EXPECT_EQ(index.Find(id), IdIndex::NotFound) << ids.size() << " " << id;
            }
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
        for (Node start = 0; start < count; ++start)
        {
            Nodes pending{start};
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
        const Nodes components = FindStrongComponents(ToAdjacency(edges));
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
    const Nodes components = FindStrongComponents(ToAdjacency(edges));
    EXPECT_EQ(std::count(components.begin(), components.end(), components[0]), static_cast<std::ptrdiff_t>(count));
}

TEST(ReadySet, HandsOutItsSmallestMemberFirstAcrossEveryLevel)
{
    // Bounds on both sides of the word and level sizes, against an ordered set.
    std::mt19937 random(13);
    for (std::size_t bound : {1u, 63u, 64u, 65u, 4096u, 4097u, 300000u})
    {
        ReadySet ready(bound);
        std::set<std::size_t> expected;
        EXPECT_TRUE(ready.IsEmpty());
        for (int step = 0; step < 3000; ++step)
        {
            if (random() % 3 != 0 || expected.empty())
            {
                const std::size_t value = step % 7 == 0 ? bound - 1 : random() % bound;
                ready.Insert(value);
                expected.insert(value);
            }
            else
            {
                ASSERT_EQ(ready.Smallest(), *expected.begin()) << bound;
                ready.Erase(*expected.begin());
                expected.erase(expected.begin());
            }
            ASSERT_EQ(ready.IsEmpty(), expected.empty()) << bound;
        }
        for (; !expected.empty(); expected.erase(expected.begin()))
        {
            ASSERT_EQ(ready.Smallest(), *expected.begin()) << bound;
            ready.Erase(*expected.begin());
        }
        EXPECT_TRUE(ready.IsEmpty()) << bound;
    }
}

TEST(RepairOrder, KeepsAValidOrderAndOtherwiseRunsTheEarliestReadyTestNext)
{
    // Nodes 0..3 stand for P, Q, R, S: P depends on R, S on Q.
    const Graph pqrs = {{2}, {}, {}, {1}};
    struct Case
    {
        const char* title;
        Nodes order;
        Nodes expected;
    } const cases[] = {
        {"valid order unchanged", {1, 3, 2, 0}, {1, 3, 2, 0}},
        {"S R Q P repaired", {3, 2, 1, 0}, {2, 1, 3, 0}},
        {"only part of the graph", {3, 1}, {1, 3}},
        {"dependency outside the order counts as met", {0, 3}, {0, 3}},
        {"nothing to order", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairOrder(c.order, ToAdjacency(pqrs)), c.expected) << c.title;
}

TEST(RepairOrder, GivesAValidPermutationOfLargeRandomOrders)
{
    std::mt19937 random(5);
    const Graph dependencies = RandomAcyclicGraph(2000, 4, random);
    Nodes order = Iota(2000);
    std::shuffle(order.begin(), order.end(), random);
    bool complete = false;
    const Nodes repaired = RepairOrder(order, ToAdjacency(dependencies), &complete);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(RespectsDependencies(repaired, dependencies));
    Nodes sorted = repaired;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(2000));
}

TEST(RepairOrder, AlwaysRunsTheEarliestTestWhoseDependenciesHaveRun)
{
    // Against the rule applied the slow way: pick, again and again, the first test of the order
    // that has not run and whose dependencies have all run.
    std::mt19937 random(8);
    for (int round = 0; round < 20; ++round)
    {
        const std::size_t count = 1 + random() % 200;
        const Graph dependencies = RandomAcyclicGraph(count, 1 + random() % 4, random);
        Nodes order = Iota(count);
        std::shuffle(order.begin(), order.end(), random);

        std::vector<bool> ran(count, false);
        Nodes expected;
        while (expected.size() < count)
        {
            for (std::size_t node : order)
            {
                const bool ready = std::all_of(dependencies[node].begin(), dependencies[node].end(),
                                               [&](std::size_t d) { return ran[d]; });
                if (!ran[node] && ready)
                {
                    ran[node] = true;
                    expected.push_back(node);
                    break;
                }
            }
        }
        EXPECT_EQ(RepairOrder(order, ToAdjacency(dependencies)), expected) << "round " << round;
    }
}

TEST(RepairOrder, KeepsNodesCaughtInACycleAtTheEndInTheirOrderAndSaysSo)
{
    // 1 and 2 wait on each other, 4 on itself; 0 and 3 are free.
    const Graph dependencies = {{}, {2}, {1}, {}, {4}};
    bool complete = true;
    EXPECT_EQ(RepairOrder({2, 0, 1, 3}, ToAdjacency(dependencies), &complete), (Nodes{0, 3, 2, 1}));
    EXPECT_FALSE(complete);
    EXPECT_EQ(RepairOrder({4, 0}, ToAdjacency(dependencies), &complete), (Nodes{0, 4}));
    EXPECT_FALSE(complete);
    EXPECT_EQ(RepairOrder({3, 0}, ToAdjacency(dependencies), &complete), (Nodes{3, 0}));
    EXPECT_TRUE(complete);
}
