/*
 * Checks how an interpreter manager drives the interpreters registered with it: the order of
 * calls, the records and parameter lists it gathers, what it logs, how it passes on failures and
 * where it searches for modules. Scripted interpreters write their calls as "name.call" lines into
 * one journal shared by the fixture, and the tests compare that journal with the exact expected
 * sequence. The manager holds plain pointers to interpreters the fixture owns, so it has to be
 * destroyed before them. A run creates an instance, uses it and releases it. PrepareInterpreters
 * splits that path, so that parameters can be changed between collecting the lists and
 * interpreting.
 */
#include "detectionapi/interpretation/InformationInt.h"
#include "detectionapi/interpretation/InterpreterManager.h"
#include "detectionapi/log/Logger.h"
#include "detectionapi/parameters/IParameterListObserver.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/pluginmanager/DLLLoadFailedException.h"
#include "detectionapi/pluginmanager/SearchPattern.h"
#include "detectionapi/resultdatabase/ResultDBException.h"

#include "log/RecordingOutput.h"
#include "support/HostDatabase.h"
#include "support/ScriptedInterpreter.h"

#include <gtest/gtest.h>

#include "support/PlatformRules.h"
#include "support/ScopedEnvironment.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Records = std::vector<Information*>;
using Journal = std::vector<std::string>;

// An interpreter manager a test may make and destroy and whose protected hooks it may call.
class TestableInterpreterManager : public Detection::InterpreterManager
{
public:
    TestableInterpreterManager() = default;
    ~TestableInterpreterManager() override = default;

    using InterpreterManager::OnEndLoadDLL;

    // Runs the protected GetSearchPatterns hook on an empty list, so the result holds just what
    // the hook adds, and no module is loaded.
    PluginManagerAPI::SearchPatternList OwnSearchPatterns()
    {
        PluginManagerAPI::SearchPatternList list;
        GetSearchPatterns(list);
        return list;
    }
};

// A fresh manager, journal and recording log for each test. The members are destroyed in reverse
// order of declaration, which the manager's teardown depends on, so keep their order when adding
// one.
class InterpreterManagerTest : public ::testing::Test
{
protected:
    // The logger is wired to the recording output, but the manager does not have it yet. A test
    // that expects log lines must call SetLogger itself; without that call an empty output proves
    // nothing about logging.
    InterpreterManagerTest() { m_Logger.AddOutput(&m_Output); }

    // A registered interpreter named name, with the identity id and the version id % 10.
    ScriptedInterpreter& Add(unsigned int id, const std::string& name)
    {
        // The interpreter lives on the heap behind a unique_ptr, so the returned reference stays
        // valid when later calls make the vector grow. The version comes from the last digit: id
        // 17 gives version 7, which the log lines then show.
        m_Interpreters.push_back(std::make_unique<ScriptedInterpreter>(id, name, static_cast<int>(id % 10), &m_Journal));
        // The manager receives only the raw pointer; ownership stays with m_Interpreters.
        EXPECT_TRUE(m_Manager->RegisterPlugin(m_Interpreters.back().get()));
        return *m_Interpreters.back();
    }

    // Turns each recorded message into its level, a space and its text, such as "4
    // Interpreter(ID=3 ...". It also checks the source of each message, so a test that compares
    // texts covers the source as well.
    std::vector<std::string> LoggedTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordingOutput::Message& message : m_Output.messages)
        {
            EXPECT_EQ(message.source, "Detection::InterpreterManager");
            texts.push_back(std::to_string(message.level) + " " + message.text);
        }
        return texts;
    }

    // Declared before the manager, so that the manager goes first and releases them.
    std::vector<std::unique_ptr<ScriptedInterpreter>> m_Interpreters;
    // Declared before the manager because destroying the manager still adds lines here, such as
    // "Only.Release".
    Journal m_Journal;
    RecordingOutput m_Output;
    Log::Logger m_Logger;
    std::unique_ptr<TestableInterpreterManager> m_Manager = std::make_unique<TestableInterpreterManager>();
    // Plain pointers to records the tests own; nothing here deletes them.
    Records m_Requirements;
    Records m_Information;
};

// The cast is unchecked, so pass only entries that are known to hold a nested list. The result is
// the interpreter's own list and not a copy, which lets tests compare addresses.
ParameterList* NestedList(Parameter* parameter)
{
    ParameterList* list = nullptr;
    static_cast<ParameterParameterList*>(parameter)->GetValue(list);
    return list;
}

TEST_F(InterpreterManagerTest, InterpretsInRegistrationOrderAndCollectsTheListsThatAreExposed)
{
    ParameterList firstList;
    ParameterList thirdList;
    InformationInt memory("memory", 512);
    InformationInt speed("speed", 3);
    // The ids 17, 28 and 39 give the versions 7, 8 and 9, so an id and a version mixed up in the
    // log would show.
    ScriptedInterpreter& first = Add(17, "First");
    first.parameters = &firstList;
    first.interpret = [&](const Detection::IResultDatabase*, Records* requirements, Records* information) {
        requirements->push_back(&memory);
        information->push_back(&speed);
    };
    Add(28, "Second");
    ScriptedInterpreter& third = Add(39, "Third");
    third.parameters = &thirdList;
    third.interpret = [&](const Detection::IResultDatabase*, Records* requirements, Records*) {
        requirements->push_back(&speed);
    };
    m_Manager->SetLogger(&m_Logger);

    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);

    // Each interpreter goes through create, interpret, list and release before the next one is
    // created. Second is asked for its list too, although it has none to give.
    EXPECT_EQ(m_Journal, (Journal{"First.CreateInterpreter", "First.Interpret", "First.GetParameterList",
                                  "First.ReleaseInterpreter", "Second.CreateInterpreter", "Second.Interpret",
                                  "Second.GetParameterList", "Second.ReleaseInterpreter", "Third.CreateInterpreter",
                                  "Third.Interpret", "Third.GetParameterList", "Third.ReleaseInterpreter"}));
    // The speed record is in both results because First reported it as information and Third as a
    // requirement. The two lists are filled independently, and each keeps registration order.
    EXPECT_EQ(m_Requirements, (Records{&memory, &speed}));
    EXPECT_EQ(m_Information, (Records{&speed}));
    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"4 Interpreter(ID=17 Name=First Version=7) ran with success.",
                                                       "4 Interpreter(ID=28 Name=Second Version=8) ran with success.",
                                                       "4 Interpreter(ID=39 Name=Third Version=9) ran with success."}));

    // The second interpreter exposes no list and takes no number.
    ParameterList* collected = m_Manager->GetParameterList();
    // The loop below indexes the entries, so a wrong count has to end the test here.
    ASSERT_EQ(collected->GetNumParameters(), 2u);
    const ParameterList* expectedLists[] = {&firstList, &thirdList};
    for (int i = 0; i < 2; ++i)
    {
        Parameter* entry = collected->GetParameter(i);
        EXPECT_EQ(entry->Type(), ParameterTypeParameterList);
        // The entry's number is its place among the lists collected in this run, not the
        // interpreter's id: First (17) gets 0 and Third (39) gets 1.
        EXPECT_EQ(entry->GetParameterID(), static_cast<unsigned int>(i));
        EXPECT_EQ(NestedList(entry), expectedLists[i]);
        EXPECT_FALSE(entry->IsReadOnly());
        EXPECT_TRUE(entry->IsVisible());
    }
}

TEST_F(InterpreterManagerTest, EveryInterpretationAddsAnotherSetNumberedFromZero)
{
    ParameterList firstList;
    ParameterList secondList;
    Add(1, "First").parameters = &firstList;
    Add(2, "Second").parameters = &secondList;

    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);
    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);

    ParameterList* collected = m_Manager->GetParameterList();
    ASSERT_EQ(collected->GetNumParameters(), 4u);
    // Two runs with two lists each leave four entries. Numbering restarts with each run, so a
    // parameter id is not unique in the collected list; only the position tells the entries apart.
    const unsigned int expectedIds[] = {0, 1, 0, 1};
    const ParameterList* expectedLists[] = {&firstList, &secondList, &firstList, &secondList};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(collected->GetParameter(i)->GetParameterID(), expectedIds[i]) << "entry " << i;
        EXPECT_EQ(NestedList(collected->GetParameter(i)), expectedLists[i]) << "entry " << i;
    }
}

TEST_F(InterpreterManagerTest, WithoutInterpretersNothingHappensAndNoVideoSettingsAreWritten)
{
    m_Manager->SetLogger(&m_Logger);
    ETestResult result = TestNotEvaluated;
    // The text and the TestNotEvaluated value above are markers: any write by the manager itself
    // would replace them. The second buffer is null with size 0.
    char first[8] = "keep";

    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);
    m_Manager->SaveResults();
    m_Manager->QueryInfo("query", first, sizeof first, nullptr, 0, &result, m_Requirements, m_Information);
    const bool written = m_Manager->WriteRecommendedVideoSettings(nullptr, &m_Requirements, &m_Information);

    EXPECT_FALSE(written);
    EXPECT_TRUE(m_Output.messages.empty());
    EXPECT_EQ(m_Manager->GetParameterList()->GetNumParameters(), 0u);
    EXPECT_STREQ(first, "keep");
    EXPECT_EQ(result, TestNotEvaluated);
}

TEST_F(InterpreterManagerTest, AnExceptionFromAnInterpreterEndsTheInterpretationAtOnce)
{
    ParameterList list;
    ScriptedInterpreter& failing = Add(1, "Failing");
    // The list is set so that the final count can show it was not collected: collection follows
    // Interpret, which never returns here.
    failing.parameters = &list;
    failing.interpret = [](const Detection::IResultDatabase*, Records*, Records*) {
        throw Detection::ResultNotFoundException("cpu.speed");
    };
    ScriptedInterpreter& later = Add(2, "Later");
    m_Manager->SetLogger(&m_Logger);

    try
    {
        m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);
        // Reached only if InterpretResults swallowed the exception. An exception of another type
        // passes the handler below and fails the test through the framework.
        FAIL() << "the interpreter's exception did not leave";
    }
    catch (const Detection::ResultNotFoundException& caught)
    {
        EXPECT_STREQ(caught.GetErrorMsg(), "Result not found : cpu.speed");
    }

    // The instance is handed back on the way out; nothing after the throw happens.
    EXPECT_EQ(m_Journal, (Journal{"Failing.CreateInterpreter", "Failing.Interpret", "Failing.ReleaseInterpreter"}));
    EXPECT_EQ(failing.liveInstances, 0);
    EXPECT_EQ(later.liveInstances, 0);
    EXPECT_TRUE(m_Output.messages.empty());
    EXPECT_EQ(m_Manager->GetParameterList()->GetNumParameters(), 0u);
}

TEST_F(InterpreterManagerTest, AnInterpreterThatMakesNoInstanceIsPassedOverWithAnErrorLine)
{
    Add(5, "Empty").makesNoInstance = true;
    Add(6, "Working");
    m_Manager->SetLogger(&m_Logger);

    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);
    m_Manager->SaveResults();

    // The first five lines come from InterpretResults, the other four from SaveResults. Empty is
    // asked for an instance again in the second pass, so a failed creation is not remembered, and
    // no release follows where no instance was made.
    EXPECT_EQ(m_Journal, (Journal{"Empty.CreateInterpreter", "Working.CreateInterpreter", "Working.Interpret",
                                  "Working.GetParameterList", "Working.ReleaseInterpreter", "Empty.CreateInterpreter",
                                  "Working.CreateInterpreter", "Working.SaveResults", "Working.ReleaseInterpreter"}));
    // Only the interpretation reports the missing instance, at level 1; SaveResults passes over
    // the same interpreter silently, so there is one error line and not two.
    EXPECT_EQ(LoggedTexts(),
              (std::vector<std::string>{"1 Interpreter(ID=5 Name=Empty) created no interpreter instance and was not run.",
                                        "4 Interpreter(ID=6 Name=Working Version=6) ran with success."}));
}

TEST_F(InterpreterManagerTest, SavingAsksEveryInterpreterWithoutLogging)
{
    Add(1, "First");
    Add(2, "Second");
    m_Manager->SetLogger(&m_Logger);

    m_Manager->SaveResults();

    // Saving creates instances of its own and neither interprets nor asks for parameter lists.
    EXPECT_EQ(m_Journal, (Journal{"First.CreateInterpreter", "First.SaveResults", "First.ReleaseInterpreter",
                                  "Second.CreateInterpreter", "Second.SaveResults", "Second.ReleaseInterpreter"}));
    EXPECT_TRUE(m_Output.messages.empty());
}

TEST_F(InterpreterManagerTest, QueriesGiveEveryInterpreterFreshCopiesAndTheSameHostValues)
{
    InformationInt kept("kept", 1);
    InformationInt added("added", 2);
    m_Requirements = {&kept};
    m_Information = {&kept};
    char first[16] = "";
    char second[16] = "";
    ETestResult result = TestNotEvaluated;
    // One recorded query call. Pointers are kept to compare identity, while the record lists and
    // the buffer's text are copied, because they may change after the call.
    struct Seen
    {
        std::string query;
        char* first;
        int firstSize;
        char* second;
        int secondSize;
        ETestResult* result;
        Records requirements;
        Records information;
        std::string firstText;
    };
    std::vector<Seen> seen;
    // Copies the first buffer into firstText at the moment of the call; reading it after QueryInfo
    // would show only its final content.
    auto remember = [&](const char* q, char* f, int fs, char* s, int ss, ETestResult* r, Records& req, Records& inf) {
        seen.push_back({q, f, fs, s, ss, r, req, inf, f});
    };
    // Records its arguments first and then changes everything it can reach: both record lists, the
    // first buffer and the result. The checks below tell which of these changes travel further.
    Add(1, "Appending").query = [&](const char* q, char* f, int fs, char* s, int ss, ETestResult* r, Records& req,
                                    Records& inf) {
        remember(q, f, fs, s, ss, r, req, inf);
        req.push_back(&added);
        inf.clear();
        std::snprintf(f, static_cast<std::size_t>(fs), "from first");
        *r = TestFailed;
    };
    // This copy of the lambda still refers to the same seen vector, so both calls end up there in
    // order.
    Add(2, "Reading").query = remember;

    m_Manager->QueryInfo("memory", first, sizeof first, second, sizeof second, &result, m_Requirements, m_Information);

    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& call : seen)
    {
        EXPECT_EQ(call.query, "memory");
        EXPECT_EQ(call.first, first);
        EXPECT_EQ(call.firstSize, 16);
        EXPECT_EQ(call.second, second);
        EXPECT_EQ(call.secondSize, 16);
        EXPECT_EQ(call.result, &result);
        // For the second call this proves the fresh copies: the first interpreter had already
        // appended a record to its requirements and emptied its information list.
        EXPECT_EQ(call.requirements, (Records{&kept}));
        EXPECT_EQ(call.information, (Records{&kept}));
    }
    // The buffers are shared: the later interpreter sees what the earlier one wrote.
    EXPECT_EQ(seen[1].firstText, "from first");
    // The result is written through the host's own pointer, so the change arrives, whereas the
    // changes to the record lists stay in the interpreter's copies.
    EXPECT_EQ(result, TestFailed);
    EXPECT_EQ(m_Requirements, (Records{&kept}));
    EXPECT_EQ(m_Information, (Records{&kept}));
}

TEST_F(InterpreterManagerTest, OnlyTheFirstInterpreterWritesTheRecommendedVideoSettings)
{
    HostDatabase database;
    // Both answers are tried, and Second is scripted to give the opposite one. If the manager
    // asked Second or combined the answers, the returned value or the journal would differ.
    for (const bool answer : {true, false})
    {
        // Also drops the release lines that destroying the previous round's manager wrote.
        m_Journal.clear();
        m_Interpreters.clear();
        m_Manager = std::make_unique<TestableInterpreterManager>();
        std::vector<const void*> seen;
        Add(1, "First").writeVideoSettings = [&](const Detection::IResultDatabase* db, Records* req, Records* inf) {
            seen = {db, req, inf};
            return answer;
        };
        Add(2, "Second").writeVideoSettings = [&](const Detection::IResultDatabase*, Records*, Records*) {
            return !answer;
        };

        EXPECT_EQ(m_Manager->WriteRecommendedVideoSettings(&database, &m_Requirements, &m_Information), answer);
        EXPECT_EQ(m_Journal, (Journal{"First.CreateInterpreter", "First.WriteRecommendedVideoSettings",
                                      "First.ReleaseInterpreter"}));
        // Compares addresses: unlike in QueryInfo, the interpreter gets the host's own record
        // lists and not copies of them.
        EXPECT_EQ(seen, (std::vector<const void*>{&database, &m_Requirements, &m_Information}));
        // The manager must go before the next round clears m_Interpreters, because its destructor
        // still calls the interpreters to release them.
        m_Manager.reset();
    }
}

TEST_F(InterpreterManagerTest, ANullLoggerKeepsTheLoggerAlreadySet)
{
    Add(3, "Only");
    m_Manager->SetLogger(&m_Logger);
    // A null logger is ignored, so a logger once set cannot be taken away by this call.
    m_Manager->SetLogger(nullptr);

    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);

    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"4 Interpreter(ID=3 Name=Only Version=3) ran with success."}));
}

TEST_F(InterpreterManagerTest, EveryFailedLoadIsLoggedAndThrownWithItsPath)
{
    using Manager = PluginManagerAPI::PluginManager;
    // Success is the one outcome here that returns, telling the loader to continue.
    EXPECT_EQ(m_Manager->OnEndLoadDLL("/plugins/good.intr", Manager::NoError), Manager::Continue);

    const Manager::Error failures[] = {Manager::NoInterface, Manager::LoadDeclined, Manager::LoadLibraryFailed,
                                       Manager::EntryPointNotFound, Manager::APIVersionMismatch};
    // The round without a logger has to come first, as SetLogger(nullptr) would not remove one
    // afterwards.
    for (const bool withLogger : {false, true})
    {
        if (withLogger)
            m_Manager->SetLogger(&m_Logger);
        for (const Manager::Error failure : failures)
        {
            // Each failure logs one line, so the output is emptied to judge each outcome alone.
            m_Output.messages.clear();
            try
            {
                m_Manager->OnEndLoadDLL("/plugins/bad.intr", failure);
                // Records the failure without leaving the test, so the remaining outcomes are
                // still tried.
                ADD_FAILURE() << "outcome " << failure << " was not thrown";
            }
            catch (const Detection::DLLLoadFailedException& caught)
            {
                // The text is the same for all five outcomes: it names the path but not the
                // reason. The line break in it is \r\n on every platform.
                EXPECT_STREQ(caught.GetErrorMsg(),
                             "The application exited because it failed to load the following library:\r\n"
                             "/plugins/bad.intr");
            }
            if (withLogger)
                EXPECT_EQ(LoggedTexts(),
                          (std::vector<std::string>{"4 Failed to load the following dll: /plugins/bad.intr"}));
            else
                EXPECT_TRUE(m_Output.messages.empty());
        }
    }
}

TEST_F(InterpreterManagerTest, SearchesForInterpreterModulesBelowTheLibrary)
{
    // Keeps a plugin path set in the surrounding environment from adding patterns, which would
    // break the count of one.
    const ScopedEnvironment noPluginPath("DETECTIONAPI_PLUGIN_PATH", std::nullopt);
    const PluginManagerAPI::SearchPatternList patterns = m_Manager->OwnSearchPatterns();

    ASSERT_EQ(patterns.GetCount(), 1u);
    EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
              PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
    EXPECT_EQ(patterns.GetAt(0).GetPattern(), "*.intr");
    EXPECT_TRUE(patterns.GetAt(0).IsRecursive());
}

TEST_F(InterpreterManagerTest, SearchesThePluginPathFoldersAfterTheLibrarysTreeWithTheSamePattern)
{
    // The variable takes the platform's own list separator, because a colon is also part of a
    // Windows drive path.
    const std::string separator(1, PlatformRules::kOnWindows ? ';' : ':');
    const ScopedEnvironment pluginPath("DETECTIONAPI_PLUGIN_PATH", "first" + separator + "second");
    const PluginManagerAPI::SearchPatternList patterns = m_Manager->OwnSearchPatterns();

    // One pattern for the library's tree and one for each of the two folders. The library comes
    // first, and the folders keep the order they have in the variable.
    ASSERT_EQ(patterns.GetCount(), 3u);
    EXPECT_EQ(patterns.GetAt(0).GetDirectory(),
              PlatformRules::SearchDirectory(PlatformRules::LoaderName(DETECTIONAPI_LIBRARY_DIR)));
    EXPECT_EQ(patterns.GetAt(1).GetDirectory(), PlatformRules::SearchDirectory("first"));
    EXPECT_EQ(patterns.GetAt(2).GetDirectory(), PlatformRules::SearchDirectory("second"));
    for (unsigned int i = 0; i < patterns.GetCount(); ++i)
    {
        EXPECT_EQ(patterns.GetAt(i).GetPattern(), "*.intr");
        EXPECT_TRUE(patterns.GetAt(i).IsRecursive());
    }
}

TEST_F(InterpreterManagerTest, TheCollectedListGoesBeforeTheInterpretersAreReleased)
{
    // Writes the end of the collected list into the same journal as the interpreters' calls, so
    // that the order of the two can be compared.
    class DestructionWitness : public IParameterListObserver
    {
    public:
        explicit DestructionWitness(Journal& journal) : m_Journal(journal) {}
        void NotifyParameterListDestroyed(ParameterList*) override { m_Journal.push_back("collected list destroyed"); }

    private:
        Journal& m_Journal;
    };
    // Declared in the test body and still alive when the manager is reset below, since the list
    // calls its observer while it is being destroyed.
    DestructionWitness witness(m_Journal);
    Add(1, "Only");
    m_Manager->GetParameterList()->AddObserver(&witness);

    m_Manager.reset();

    // The collected entries point at lists the interpreters provide, so the entries have to go
    // while the interpreters are still there.
    EXPECT_EQ(m_Journal, (Journal{"collected list destroyed", "Only.Release"}));
}
}  // namespace

TEST_F(InterpreterManagerTest, PreparedInstancesHandOutTheirListsBeforeAndInterpretWithWhatWasSet)
{
    int threshold = 1;
    ParameterList firstList;
    // The parameter is bound to the address of threshold, so setting the parameter changes the
    // variable the interpretation reads.
    firstList.AddParameterInt(1, "Threshold", "", &threshold, nullptr);
    int seenByInterpret = 0;
    ScriptedInterpreter& first = Add(1, "First");
    first.parameters = &firstList;
    // Keeps the value as it was at the time of the call: 42 shows that the change arrived before
    // interpreting, 1 would show that it came too late.
    first.interpret = [&](const Detection::IResultDatabase*, Records*, Records*) { seenByInterpret = threshold; };
    ScriptedInterpreter& second = Add(2, "Second");
    second.makesNoInstance = true;
    Add(3, "Third");

    ParameterList* collected = m_Manager->PrepareInterpreters();
    EXPECT_EQ(collected, m_Manager->GetParameterList());
    EXPECT_EQ(m_Manager->PrepareInterpreters(), collected);  // a second call makes no new instances
    // Only First adds an entry: Second makes no instance and Third has no list.
    ASSERT_EQ(collected->GetNumParameters(), 1u);
    EXPECT_EQ(collected->GetParameter(0)->GetParameterID(), 0u);
    // Still one instance after two calls to PrepareInterpreters.
    EXPECT_EQ(first.liveInstances, 1);
    // Entry 0 of the collected list leads to firstList, and its parameter 0 is "Threshold".
    // GetParameter takes a position and not an id, which is 1 for this parameter.
    static_cast<ParameterInt*>(NestedList(collected->GetParameter(0))->GetParameter(0))->SetValue(42);

    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);

    EXPECT_EQ(seenByInterpret, 42);
    // One instance each, interpreting once; the prepared list is not collected a second time.
    EXPECT_EQ(m_Journal, (Journal{"First.CreateInterpreter", "First.GetParameterList", "Second.CreateInterpreter",
                                  "Third.CreateInterpreter", "Third.GetParameterList", "First.Interpret",
                                  "First.ReleaseInterpreter", "Second.CreateInterpreter", "Third.Interpret",
                                  "Third.ReleaseInterpreter"}));
    EXPECT_EQ(collected->GetNumParameters(), 1u);
    EXPECT_EQ(first.liveInstances, 0);

    // The next interpretation is an ordinary one again: fresh instances, lists collected anew.
    m_Journal.clear();
    m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information);
    EXPECT_EQ(m_Journal.front(), "First.CreateInterpreter");
    // The entry from preparing stays, and the ordinary run adds First's list again, which makes
    // two.
    EXPECT_EQ(collected->GetNumParameters(), 2u);
}

TEST_F(InterpreterManagerTest, PreparedInstancesAreHandedBackWhenTheRunFailsOrNeverComes)
{
    ScriptedInterpreter& failing = Add(1, "Failing");
    failing.interpret = [](const Detection::IResultDatabase*, Records*, Records*) {
        throw Detection::ResultNotFoundException("cpu.name");
    };
    ScriptedInterpreter& after = Add(2, "After");
    m_Manager->PrepareInterpreters();
    // Failing throws before After has had its turn, yet the prepared instance of After must be
    // released as well; otherwise it would stay alive with no run left to use it.
    EXPECT_THROW(m_Manager->InterpretResults(nullptr, &m_Requirements, &m_Information),
                 Detection::ResultNotFoundException);
    EXPECT_EQ(failing.liveInstances, 0);
    EXPECT_EQ(after.liveInstances, 0);

    // Preparing works again after a failed run and makes new instances, this time with no
    // interpretation to follow.
    m_Manager->PrepareInterpreters();
    EXPECT_EQ(after.liveInstances, 1);
    m_Journal.clear();
    m_Manager.reset();  // the instances go back before the descriptors are released
    EXPECT_EQ(after.liveInstances, 0);
    // Both instances go back before either interpreter is released. Releasing each interpreter
    // right after its own instance would give a different order and fail here.
    EXPECT_EQ(m_Journal, (Journal{"Failing.ReleaseInterpreter", "After.ReleaseInterpreter", "Failing.Release",
                                  "After.Release"}));
}
