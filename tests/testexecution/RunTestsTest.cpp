// Running the run list: instance calls, success lines, the completed count and the observers,
// and what a failing or broken test does to the run.
#include "Scenario.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Writes "<name>:<completed count>" into the journal each time it is told, so that its calls
// appear in order with the tests' calls.
class RecordingObserver : public Detection::TestManager::TestObserver
{
public:
    // The journal is held by reference and must outlive the observer. Passing the scenario's own
    // journal puts both kinds of entries into one sequence.
    RecordingObserver(std::string name, Journal& journal) : m_Name(std::move(name)), m_Journal(journal) {}

    // Writes its entry before it may throw, so the journal shows the call that ended a run as
    // well.
    void OnTestCompleted(Detection::TestManager* manager) override
    {
        m_Journal.push_back(m_Name + ":" + std::to_string(manager->GetNumTestCompleted()));
        managers.push_back(manager);
        if (throwAt == manager->GetNumTestCompleted())
            throw RunFailure{m_Name};
    }

    std::vector<Detection::TestManager*> managers;
    // The completed count starts at 0 and goes up, so -1 matches no call and the observer does not
    // throw.
    int throwAt = -1;

private:
    std::string m_Name;
    Journal& m_Journal;
};
}  // namespace

TEST(RunTests, CreatesRunsAndReleasesEachTestInOrderThenCountsAndTellsEveryObserver)
{
    Scenario scenario;
    scenario.Add('M');
    scenario.Add('L', "M");
    scenario.Add('K', "L");
    RecordingObserver first("first", scenario.journal), second("second", scenario.journal);
    scenario.manager.AddTestObserver(&first);
    scenario.manager.AddTestObserver(nullptr);  // ignored, never called
    scenario.manager.AddTestObserver(&second);
    scenario.manager.AddTestObserver(&first);  // told twice per test
    scenario.manager.LoadTests();

    char store = 0;
    auto* const database = reinterpret_cast<Detection::IResultDatabase*>(&store);
    scenario.manager.RunTests(database);

    EXPECT_EQ(scenario.journal, (Journal{"M.Create", "M.Run", "M.Release", "first:1", "second:1", "first:1",
                                         "L.Create", "L.Run", "L.Release", "first:2", "second:2", "first:2",
                                         "K.Create", "K.Run", "K.Release", "first:3", "second:3", "first:3"}));
    for (const auto& test : scenario.tests)
        EXPECT_EQ(test->seenDatabase, database) << test->GetName();
    EXPECT_EQ(first.managers, std::vector<Detection::TestManager*>(6, &scenario.manager));
    EXPECT_EQ(scenario.LogLines(), (Strings{"4 Detection::TestManager: Test(ID=13 Name=M Version=1) ran with success.",
                                            "4 Detection::TestManager: Test(ID=12 Name=L Version=1) ran with success.",
                                            "4 Detection::TestManager: Test(ID=11 Name=K Version=1) ran with success."}));
    EXPECT_EQ(scenario.manager.GetNumTests(), 3);
    EXPECT_EQ(scenario.manager.GetNumTestCompleted(), 3);
}

TEST(RunTests, SuccessLineShowsTheIdentitySignedAndTheVersion)
{
    Scenario scenario;
    // The scenario owns the descriptor, as the manager is given a raw pointer. The largest
    // unsigned ID is logged as -1, and the %s in the name must come out unchanged, which shows
    // that the name is not used as a format string. The null journal means that its calls are not
    // recorded.
    scenario.tests.push_back(std::make_unique<FixtureTest>(0xFFFFFFFFu, "100%s done", nullptr, 7));
    scenario.manager.RegisterPlugin(scenario.tests.back().get());
    scenario.manager.LoadTests();
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.LogLines(),
              (Strings{"4 Detection::TestManager: Test(ID=-1 Name=100%s done Version=7) ran with success."}));
}

TEST(RunTests, CountContinuesOverRunsWhileTheRunListStays)
{
    Scenario scenario;
    scenario.Add('A');
    scenario.Add('B');
    scenario.manager.LoadTests();
    RecordingObserver observer("observer", scenario.journal);
    scenario.manager.AddTestObserver(&observer);
    scenario.manager.RunTests(nullptr);
    // Runs the same two tests again without loading. The count goes on from 2 to 4 instead of
    // starting over, so it can exceed GetNumTests.
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.manager.GetNumTests(), 2);
    EXPECT_EQ(scenario.manager.GetNumTestCompleted(), 4);
    EXPECT_EQ(scenario.journal.back(), "observer:4");
}

TEST(RunTests, DoesNothingBeforeLoading)
{
    Scenario scenario;
    scenario.Add('A');  // registered, but not in the run list until LoadTests
    RecordingObserver observer("observer", scenario.journal);
    scenario.manager.AddTestObserver(&observer);
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.manager.GetNumTests(), 0);
    EXPECT_EQ(scenario.manager.GetNumTestCompleted(), 0);
    // Covers the observer too, as it writes to the same journal: an empty run list gives no
    // notification.
    EXPECT_TRUE(scenario.journal.empty());
    EXPECT_TRUE(scenario.output.messages.empty());
}

TEST(RunTests, RunsAndTellsObserversWithoutALogger)
{
    // The argument leaves the manager without a logger. The journal must still be complete, as
    // running and notifying may not depend on one.
    Scenario scenario(false);
    scenario.Add('A');
    RecordingObserver observer("observer", scenario.journal);
    scenario.manager.AddTestObserver(&observer);
    scenario.manager.LoadTests();
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.journal, (Journal{"A.Create", "A.Run", "A.Release", "observer:1"}));
    EXPECT_TRUE(scenario.output.messages.empty());
}

TEST(SetLogger, IgnoresNullAndKeepsThePreviousLogger)
{
    Scenario scenario;
    scenario.Add('A');
    scenario.manager.LoadTests();
    // The success line expected below can only arrive if the logger set earlier is still in place.
    scenario.manager.SetLogger(nullptr);
    scenario.manager.RunTests(nullptr);
    EXPECT_EQ(scenario.LogLines(), (Strings{"4 Detection::TestManager: Test(ID=1 Name=A Version=1) ran with success."}));
}

// Three independent tests A, B and C, and one observer; B misbehaves as the test chooses.
class BrokenMiddleTest : public testing::Test
{
protected:
    void Load(FixtureTest::Behaviour middle)
    {
        scenario.Add('A');
        // Add returns the new fixture test, so its behaviour is set before the run, which is when
        // CreateTest and Run read it.
        scenario.Add('B').behaviour = middle;
        scenario.Add('C');
        scenario.manager.AddTestObserver(&observer);
        scenario.manager.LoadTests();
    }

    // Declared before the observer, whose initialiser binds to this scenario's journal; members
    // are initialised in the order of declaration.
    Scenario scenario;
    RecordingObserver observer{"observer", scenario.journal};
};

TEST_F(BrokenMiddleTest, ATestThatGivesNoInstanceIsSkippedWithAnErrorLineAndTheRunGoesOn)
{
    Load(FixtureTest::Behaviour::NoInstance);
    scenario.manager.RunTests(nullptr);

    // B.Create is there because the fixture records the call before it returns null. No B.Release
    // follows, as there is no instance to hand back, and the observer sees 2 after C because B is
    // not counted.
    EXPECT_EQ(scenario.journal, (Journal{"A.Create", "A.Run", "A.Release", "observer:1", "B.Create", "C.Create",
                                         "C.Run", "C.Release", "observer:2"}));
    EXPECT_EQ(scenario.LogLines(),
              (Strings{"4 Detection::TestManager: Test(ID=1 Name=A Version=1) ran with success.",
                       "1 Detection::TestManager: Test(ID=2 Name=B) created no test instance and was not run.",
                       "4 Detection::TestManager: Test(ID=3 Name=C Version=1) ran with success."}));
    EXPECT_EQ(scenario.manager.GetNumTestCompleted(), 2);
}

TEST_F(BrokenMiddleTest, ATestWhoseRunThrowsEndsTheRunAfterHandingItsInstanceBack)
{
    Load(FixtureTest::Behaviour::Throw);
    // Catches by hand rather than with EXPECT_THROW, so that the exception can be checked to be
    // B's own, passed on unchanged.
    try
    {
        scenario.manager.RunTests(nullptr);
        ADD_FAILURE() << "the test's exception did not leave RunTests";
    }
    catch (const RunFailure& failure)
    {
        EXPECT_EQ(failure.test, "B");
    }
    // B is released although its Run threw, but no observer is told of it, and C is not even
    // created.
    EXPECT_EQ(scenario.journal, (Journal{"A.Create", "A.Run", "A.Release", "observer:1", "B.Create", "B.Run",
                                         "B.Release"}));
    // Index 1 is B, as the tests are kept in the order they were added. Zero means that the one
    // instance made was handed back.
    EXPECT_EQ(scenario.tests[1]->liveInstances, 0);
    EXPECT_EQ(scenario.LogLines(), (Strings{"4 Detection::TestManager: Test(ID=1 Name=A Version=1) ran with success."}));
    EXPECT_EQ(scenario.manager.GetNumTestCompleted(), 1);
}

TEST(RunTests, EndsAtAnObserverThatThrows)
{
    Scenario scenario;
    scenario.Add('A');
    scenario.Add('B');
    RecordingObserver observer("observer", scenario.journal), later("later", scenario.journal);
    // Throws on the first notification. By then A has been released and counted, so the count
    // stays at 1, while the later observer is not told and B is not started.
    observer.throwAt = 1;
    scenario.manager.AddTestObserver(&observer);
    scenario.manager.AddTestObserver(&later);
    scenario.manager.LoadTests();

    EXPECT_THROW(scenario.manager.RunTests(nullptr), RunFailure);
    EXPECT_EQ(scenario.journal, (Journal{"A.Create", "A.Run", "A.Release", "observer:1"}));
    EXPECT_EQ(scenario.manager.GetNumTestCompleted(), 1);
}

TEST(NotifyObservers, TellsEveryObserverInTheOrderAdded)
{
    Scenario scenario;
    RecordingObserver first("first", scenario.journal), second("second", scenario.journal);
    scenario.manager.AddTestObserver(&second);
    scenario.manager.AddTestObserver(&first);
    // Called directly, without loading or running a test, so both observers read a count of 0.
    scenario.manager.NotifyObservers();
    EXPECT_EQ(scenario.journal, (Journal{"second:0", "first:0"}));
}
