// Building the run list from directly registered tests: placement, deferral, ordering, the
// dependency failures and the cycle walk.
#include "Scenario.h"

#include "detectionapi/testexecution/TestManagerException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace
{
// One registered test: its letter and the letters of its dependencies, in declaration order.
struct Registration
{
    // The ID is the letter's place in the alphabet, as the expected log lines below show: L is 12
    // and Z is 26.
    char test;
    // An empty string means no dependencies. A letter that no row registers makes a missing
    // dependency, and the test's own letter a self-dependency.
    const char* needs;
};

// Keeps the order of the rows, because both the resulting run list and the failure that is found
// first depend on the order of registration.
void RegisterAll(Scenario& scenario, const std::vector<Registration>& registrations)
{
    for (const Registration& registration : registrations)
        scenario.Add(registration.test, registration.needs);
}

// Whether every test that ran did so after every test it declares as a dependency.
::testing::AssertionResult RunsAfterItsDependencies(const Scenario& scenario, const Strings& ran)
{
    // Filled by looking each test up by name and storing its place under its ID, so names must be
    // unique within a scenario.
    std::map<unsigned int, std::size_t> position;
    for (const auto& test : scenario.tests)
    {
        // A test that did not run is found at ran.end(), which makes its position ran.size(). That
        // is later than every real position, so a test that ran without its dependency fails the
        // check below.
        const auto at = std::find(ran.begin(), ran.end(), test->GetName());
        position[test->GetPluginID().GetValue()] = static_cast<std::size_t>(at - ran.begin());
    }
    for (const auto& test : scenario.tests)
    {
        for (const Detection::PluginDependency& dependency : test->GetPluginDependencies())
        {
            // Equal positions fail as well: they mean a self-dependency or two tests that both did
            // not run. An ID that no registered test has reads as 0 here, so the check suits only
            // scenarios whose dependencies are all registered.
            if (position[dependency.GetPluginID().GetValue()] >= position[test->GetPluginID().GetValue()])
                return ::testing::AssertionFailure() << test->GetName() << " runs before " << dependency.GetDescription();
        }
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

// A test is placed directly only while nothing before it was deferred; from the first deferred
// test on, the rest wait too and are ordered at the end. With X needing Z, then Y, then Z, X has
// to wait and holds back Y, and the result is Z, Y, X.
TEST(LoadTests, OrdersTheRegisteredTestsSoThatEachRunsAfterItsDependencies)
{
    struct Case
    {
        const char* title;
        std::vector<Registration> registrations;
        // The exact order is pinned, not just a valid one: Y, Z, X would also satisfy the case
        // where X needs Z, but it would fail here.
        Strings expected;
    } const cases[] = {
        {"each placed directly", {{'M', ""}, {'L', "M"}, {'K', "L"}}, {"M", "L", "K"}},
        {"first one deferred defers all", {{'K', "L"}, {'L', "M"}, {'M', ""}}, {"M", "L", "K"}},
        {"rotated to the front", {{'L', "M"}, {'M', ""}, {'K', "L"}}, {"M", "L", "K"}},
        {"unrelated test deferred too", {{'X', "Z"}, {'Y', ""}, {'Z', ""}}, {"Z", "Y", "X"}},
        {"repaired where a test would run early", {{'P', "R"}, {'Q', ""}, {'R', ""}, {'S', "Q"}},
         {"R", "Q", "S", "P"}},
        {"placed tests come first", {{'A', ""}, {'B', "C"}, {'C', "A"}}, {"A", "C", "B"}},
        {"moved over a run of dependencies", {{'C', "B"}, {'A', ""}, {'B', "A"}}, {"A", "B", "C"}},
        {"several dependencies", {{'D', "CB"}, {'C', "A"}, {'B', "A"}, {'A', ""}}, {"A", "B", "C", "D"}},
        {"nothing registered", {}, {}},
    };
    for (const Case& c : cases)
    {
        // A new scenario for each case, since loading appends to the run list and earlier cases
        // would otherwise show up in the count.
        Scenario scenario;
        RegisterAll(scenario, c.registrations);
        scenario.manager.LoadTests();
        EXPECT_EQ(scenario.manager.GetNumTests(), static_cast<int>(c.registrations.size())) << c.title;
        // Must come before the log check, because it is this run that writes one success line per
        // test. A line logged by the loading itself would make the count too high.
        EXPECT_EQ(scenario.RunOrder(), c.expected) << c.title;
        EXPECT_EQ(scenario.LogLines().size(), c.expected.size()) << c.title << ": only the run's success lines";
    }
}

TEST(LoadTests, OrdersMoreThanThirtyTwoDeferredTestsValidlyAndRunsEachOnce)
{
    // Shapes whose deferred lists go through partitioning and heap sort: a chain registered in
    // reverse, a lattice where each test needs the next three, one link from the first test to
    // the last among unrelated tests, and random acyclic graphs.
    std::mt19937 random(21);
    // Registers the dependent tests first. The condition compares before it decrements, so the
    // unsigned index goes from n - 1 down to 0 and the loop ends without using a wrapped value.
    // For n = 33, t32 comes first and needs ID 131, and t0 comes last and needs nothing.
    const auto chain = [](Scenario& s, unsigned int n) {
        for (unsigned int i = n; i-- > 0;)
            s.Add(100 + i, "t" + std::to_string(i), i > 0 ? std::vector<unsigned int>{100 + i - 1} : std::vector<unsigned int>{});
    };
    // Dependencies always have higher indexes, so they are registered later and no cycle can
    // arise. The bound on n shortens the list at the end: for n = 33, t0 needs 101, 102 and 103,
    // t31 needs only 132, and t32 needs nothing.
    const auto lattice = [](Scenario& s, unsigned int n) {
        for (unsigned int i = 0; i < n; ++i)
        {
            std::vector<unsigned int> needs;
            for (unsigned int j = i + 1; j <= i + 3 && j < n; ++j)
                needs.push_back(100 + j);
            s.Add(100 + i, "t" + std::to_string(i), needs);
        }
    };
    // Only t0 has a dependency, the last ID, which is 132 for n = 33. The order has to be repaired
    // across the whole list although all other tests are unrelated.
    const auto oneLink = [](Scenario& s, unsigned int n) {
        for (unsigned int i = 0; i < n; ++i)
            s.Add(100 + i, "t" + std::to_string(i), i == 0 ? std::vector<unsigned int>{100 + n - 1} : std::vector<unsigned int>{});
    };
    // The generator is captured by reference, so each size draws new numbers, while its fixed seed
    // makes a failure repeatable with the same standard library.
    const auto randomGraph = [&random](Scenario& s, unsigned int n) {
        std::vector<unsigned int> ids(n);
        for (unsigned int i = 0; i < n; ++i)
            ids[i] = 100 + i;
        std::shuffle(ids.begin(), ids.end(), random);  // ids[r] has rank r; it may need lower ranks
        std::vector<std::vector<unsigned int>> needs(n);
        // Starts at rank 1 because rank 0 has no lower rank to draw from, and the modulo below
        // would divide by zero.
        for (unsigned int rank = 1; rank < n; ++rank)
        {
            // Draws only from lower ranks, which rules out cycles. The same dependency may be
            // drawn more than once: rank 1 gets ids[0] four times, so repeated declarations are
            // covered too.
            for (int k = 0; k < 4; ++k)
                needs[ids[rank] - 100].push_back(ids[random() % rank]);
        }
        for (unsigned int i = 0; i < n; ++i)
            s.Add(100 + i, "t" + std::to_string(i), needs[i]);
    };
    const std::vector<std::pair<const char*, std::function<void(Scenario&, unsigned int)>>> shapes = {
        {"chain", chain}, {"lattice", lattice}, {"one link", oneLink}, {"random", randomGraph}};
    for (const auto& shape : shapes)
    {
        // 33 is the smallest size above the thirty-two named in the test's title.
        for (unsigned int n : {33u, 64u, 500u})
        {
            Scenario scenario;
            shape.second(scenario, n);
            scenario.manager.LoadTests();
            const Strings ran = scenario.RunOrder();
            EXPECT_EQ(scenario.manager.GetNumTests(), static_cast<int>(n)) << shape.first << " " << n;
            // Together with the count above, n distinct names in a list of n entries mean that no
            // test is doubled or left out.
            EXPECT_EQ(std::set<std::string>(ran.begin(), ran.end()).size(), n) << shape.first << " " << n;
            EXPECT_TRUE(RunsAfterItsDependencies(scenario, ran)) << shape.first << " " << n;
        }
    }
}

TEST(LoadTests, AppendsTheRegisteredTestsAgainOnASecondCall)
{
    Scenario scenario;
    RegisterAll(scenario, {{'K', "L"}, {'L', "M"}, {'M', ""}});
    scenario.manager.LoadTests();
    // The run list is not cleared, so it grows from 3 to 6. The second half is again M, L, K
    // rather than the registration order K, L, M, which shows that the entries of the first
    // loading do not count as already placed dependencies.
    scenario.manager.LoadTests();
    EXPECT_EQ(scenario.manager.GetNumTests(), 6);
    EXPECT_EQ(scenario.RunOrder(), (Strings{"M", "L", "K", "M", "L", "K"}));
}

TEST(LoadTests, AFailedSecondLoadingKeepsTheFirstRunListAndWhatItPlacedBeforeTheFault)
{
    // The second loading sees the first tests again and, after them, a cycle far down the list:
    // only the tests before the faulty one are appended, once each.
    Scenario scenario;
    RegisterAll(scenario, {{'K', "L"}, {'L', ""}});
    scenario.manager.LoadTests();
    // The second loading starts again at K, which must wait for L, so L and M are held back behind
    // it. All three are dropped when N turns out to be in a cycle, and the count stays at 2.
    RegisterAll(scenario, {{'M', ""}, {'N', "O"}, {'O', "P"}, {'P', "N"}});
    EXPECT_THROW(scenario.manager.LoadTests(), Detection::DependencyCycleFoundException);
    EXPECT_EQ(scenario.manager.GetNumTests(), 2);
    EXPECT_EQ(scenario.RunOrder(), (Strings{"L", "K"}));
}

// Dependencies are followed in the order of registration and then of declaration, and the first
// fault decides. A needing B and Z, with B needing A, reports the cycle; with Z declared before B,
// the missing Z is reported. The test named is the one at fault, not the one where the search
// began: K needs L, and L and M need each other, so L is named.
TEST(LoadTests, StopsAtTheFirstMissingDependencyOrCycleWithALogLineAndItsException)
{
    const std::string missing = "The application exited because the following dependency could not be found:\r\n";
    const std::string cycle = "The application exited because the following test is in a dependency cycle:\r\n";
    struct Case
    {
        const char* title;
        std::vector<Registration> registrations;
        std::string logLine;
        std::string message;
        // Deferred tests do not count as appended. With A, B needing C, C, and D needing the
        // missing Z, B and C are still waiting when D fails, so only A is left.
        Strings runListLeft;  // the tests appended before the failure
    } const cases[] = {
        {"self-dependency", {{'A', ""}, {'B', "B"}},
         "1 Detection::TestManager: Dependency cycle found between test(ID=2 Name=B) and dependency(ID=2 Desc=needs B)",
         cycle + "ID: 2\r\nName: B", {"A"}},
        {"two tests needing each other", {{'A', "B"}, {'B', "A"}},
         "1 Detection::TestManager: Dependency cycle found between test(ID=1 Name=A) and dependency(ID=2 Desc=needs B)",
         cycle + "ID: 1\r\nName: A", {}},
        {"cycle that avoids the first test", {{'K', "L"}, {'L', "M"}, {'M', "L"}},
         "1 Detection::TestManager: Dependency cycle found between test(ID=12 Name=L) and dependency(ID=13 Desc=needs M)",
         cycle + "ID: 12\r\nName: L", {}},
        {"missing dependency", {{'A', ""}, {'B', "A"}, {'C', "Z"}},
         "4 Detection::TestManager: Test(ID=3 Name=C) is missing a dependency(ID=26 Desc=needs Z)",
         missing + "ID: 26\r\nDescription: needs Z", {"A", "B"}},
        {"missing dependency of a dependency", {{'K', "L"}, {'L', "Z"}},
         "4 Detection::TestManager: Test(ID=12 Name=L) is missing a dependency(ID=26 Desc=needs Z)",
         missing + "ID: 26\r\nDescription: needs Z", {}},
        {"first dependency cyclic, second missing", {{'A', "BZ"}, {'B', "A"}},
         "1 Detection::TestManager: Dependency cycle found between test(ID=1 Name=A) and dependency(ID=2 Desc=needs B)",
         cycle + "ID: 1\r\nName: A", {}},
        {"first dependency missing, second cyclic", {{'A', "ZB"}, {'B', "A"}},
         "4 Detection::TestManager: Test(ID=1 Name=A) is missing a dependency(ID=26 Desc=needs Z)",
         missing + "ID: 26\r\nDescription: needs Z", {}},
        {"earlier test's missing dependency before a later cycle", {{'A', "Y"}, {'B', "B"}},
         "4 Detection::TestManager: Test(ID=1 Name=A) is missing a dependency(ID=25 Desc=needs Y)",
         missing + "ID: 25\r\nDescription: needs Y", {}},
        {"earlier test's cycle before a later missing dependency", {{'B', "B"}, {'A', "Y"}},
         "1 Detection::TestManager: Dependency cycle found between test(ID=2 Name=B) and dependency(ID=2 Desc=needs B)",
         cycle + "ID: 2\r\nName: B", {}},
        {"deferred tests are dropped", {{'A', ""}, {'B', "C"}, {'C', ""}, {'D', "Z"}},
         "4 Detection::TestManager: Test(ID=4 Name=D) is missing a dependency(ID=26 Desc=needs Z)",
         missing + "ID: 26\r\nDescription: needs Z", {"A"}},
    };
    for (const Case& c : cases)
    {
        Scenario scenario;
        RegisterAll(scenario, c.registrations);
        // Stays empty if nothing is thrown, so the message comparison fails as well.
        std::string thrown;
        try
        {
            scenario.manager.LoadTests();
            ADD_FAILURE() << c.title << ": nothing thrown";
        }
        catch (const Detection::DependencyNotFoundException& e)
        {
            thrown = e.GetErrorMsg();
            // The start of the expected message tells which exception the case wants, so catching
            // the other type is reported even though both are handled here.
            EXPECT_EQ(c.message.compare(0, missing.size(), missing), 0) << c.title << ": wrong exception";
        }
        catch (const Detection::DependencyCycleFoundException& e)
        {
            thrown = e.GetErrorMsg();
            EXPECT_EQ(c.message.compare(0, cycle.size(), cycle), 0) << c.title << ": wrong exception";
        }
        EXPECT_EQ(thrown, c.message) << c.title;
        // Checked before RunOrder, whose run would add success lines to the one failure line.
        EXPECT_EQ(scenario.LogLines(), Strings{c.logLine}) << c.title;
        EXPECT_EQ(scenario.manager.GetNumTests(), static_cast<int>(c.runListLeft.size())) << c.title;
        EXPECT_EQ(scenario.RunOrder(), c.runListLeft) << c.title;
    }
}

TEST(LoadTests, ReportsFailuresWithoutALogger)
{
    TestableManager manager;
    // The cycle is B's own, and A only leads into it, so it is found while following A's
    // dependency.
    FixtureTest a(1, "A"), b(2, "B");
    a.DependOn(2, "B");
    b.DependOn(2, "B");
    manager.RegisterPlugin(&a);
    manager.RegisterPlugin(&b);
    EXPECT_THROW(manager.LoadTests(), Detection::DependencyCycleFoundException);

    // A second manager is needed, because the first still holds the cyclic tests and would stop at
    // them before reaching C.
    TestableManager other;
    FixtureTest c(3, "C");
    c.DependOn(26, "Z");
    other.RegisterPlugin(&c);
    EXPECT_THROW(other.LoadTests(), Detection::DependencyNotFoundException);
}

// The walk works on the registered descriptors, so LoadTests is not called; with these cycles and
// the missing Z it would throw.
TEST(FindCycleDependency, AnswersWhetherTheTestCanBeReachedFromTheDependency)
{
    Scenario scenario;
    // A, B and C form a cycle that D leads into; F needs the missing Z and G needs F; H needs I
    // and J, which both need K.
    RegisterAll(scenario, {{'A', "B"}, {'B', "C"}, {'C', "A"}, {'D', "B"}, {'F', "Z"}, {'G', "F"},
                           {'H', "IJ"}, {'I', "K"}, {'J', "K"}, {'K', ""}});
    struct Case
    {
        char test;
        char dependency;
        bool expected;
    } const cases[] = {
        {'A', 'A', true},   // equal identities
        {'Z', 'Z', true},   // ... registered or not
        {'A', 'B', true},   // B -> C -> A
        {'C', 'D', true},   // D -> B -> C
        {'D', 'B', false},  // the cycle avoids D, and the walk still ends
        {'G', 'F', false},  // F -> Z, which no test provides: a dead branch
        {'K', 'H', true},   // through either side of the diamond
        {'H', 'K', false},
        {'A', 'Y', false},  // an unregistered dependency leads nowhere
    };
    for (const Case& c : cases)
    {
        // The test sought comes first and the starting point second. Swapping them changes the
        // answer: K is reached from H, but H is not reached from K.
        EXPECT_EQ(scenario.manager.FindCycleDependency(Scenario::LetterId(c.test), Scenario::LetterId(c.dependency)),
                  c.expected)
            << c.test << " from " << c.dependency;
    }
}

TEST(FindCycleDependency, VisitsSharedDependenciesOnce)
{
    // A ladder of 64 diamonds has 2^64 paths from its top to its bottom: a walk that followed
    // every path would never end, one that expands each test once ends at once.
    Scenario scenario;
    const unsigned int rungs = 64;
    for (unsigned int rung = 0; rung < rungs; ++rung)
    {
        // Each rung takes two IDs, the left one even and the right one odd. Rung 0 is 100 and 101,
        // both needing 102 and 103, and rung 63 is 226 and 227.
        const unsigned int top = 100 + 2 * rung;
        // The last rung needs nothing, since the IDs below it are not registered and LoadTests
        // would report them as missing.
        const std::vector<unsigned int> below = rung + 1 < rungs ? std::vector<unsigned int>{top + 2, top + 3}
                                                                 : std::vector<unsigned int>{};
        scenario.Add(top, "left" + std::to_string(rung), below);
        scenario.Add(top + 1, "right" + std::to_string(rung), below);
    }
    scenario.Add(1u, "outside");
    // No test of the ladder needs ID 1, so the answer is false only after everything reachable
    // from 100 has been visited.
    EXPECT_FALSE(scenario.manager.FindCycleDependency(1, 100));
    EXPECT_TRUE(scenario.manager.FindCycleDependency(100 + 2 * (rungs - 1), 100));
    // Loading must cope with the shared dependencies too. It places 2 * 64 + 1 = 129 tests, the
    // one outside included.
    scenario.manager.LoadTests();
    EXPECT_EQ(scenario.manager.GetNumTests(), static_cast<int>(2 * rungs + 1));
}
