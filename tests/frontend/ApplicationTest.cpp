// The application driven in-process through its exported entry points, with interpreters that
// the test registers itself. Nothing here loads modules: runs over real plug-in modules are the
// end-to-end tests' business.

#include "detectionapi/frontend/DetectionAPI.h"
#include "detectionapi/frontend/DetectionFailedException.h"
#include "detectionapi/frontend/IApplication.h"
#include "detectionapi/interpretation/InformationInt.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/Profile.h"
#include "detectionapi/pluginmanager/DLLLoadFailedException.h"
#include "detectionapi/resultdatabase/ResultDBException.h"

#include "log/RecordingOutput.h"
#include "support/HostDatabase.h"
#include "support/KeptRecord.h"
#include "support/ScriptedInterpreter.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Records = std::vector<Information*>;
using Journal = std::vector<std::string>;
using Lines = std::vector<std::string>;

// The sources under which the two classes log, as they appear in the expected lines.
const char* const App = "Detection::Application";
const char* const Interpreters = "Detection::InterpreterManager";

// Gives each test a new application and the means to script it. Register adds an interpreter whose
// callbacks the test then assigns, Run calls them, and the test compares m_Journal, m_Output or
// the application's lists with what it expects. The application only holds pointers to the
// interpreters and the output, which belong to the fixture.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateApplication(&m_Application);
        ASSERT_NE(m_Application, nullptr);
    }
    void TearDown() override
    {
        // Some tests release the application themselves, which sets the pointer to null;
        // ReleaseApplication accepts that, but the member call needs the check. Tests that did not
        // add the output come through here as well, so removing an unknown one must do no harm.
        if (m_Application != nullptr)
            m_Application->RemoveLogOutput(&m_Output);
        ReleaseApplication(&m_Application);
    }

    // The returned reference stays valid when more interpreters are registered: the vector holds
    // pointers, and growing it does not move the objects. Callbacks can thus be set after
    // registration, as long as that happens before the run.
    ScriptedInterpreter& Register(unsigned int id, const std::string& name, int version = 1)
    {
        m_Interpreters.push_back(std::make_unique<ScriptedInterpreter>(id, name, version, &m_Journal));
        m_Application->RegisterInterpreter(m_Interpreters.back().get());
        return *m_Interpreters.back();
    }

    // Every message as "<level> <source>: <text>".
    Lines Logged() const
    {
        Lines lines;
        for (const RecordingOutput::Message& message : m_Output.messages)
            lines.push_back(std::to_string(message.level) + " " + message.source + ": " + message.text);
        return lines;
    }

    // Builds one expected line in the format of Logged, so the two must change together. An empty
    // source leaves "4 : text", which is how the lines of the database listing look. In these
    // tests level 1 marks a failure, 2 the warning and 4 the steps.
    static std::string Line(int level, const char* source, const std::string& text)
    {
        return std::to_string(level) + " " + source + ": " + text;
    }

    // Outlive the application, which releases them when it goes.
    std::vector<std::unique_ptr<ScriptedInterpreter>> m_Interpreters;
    // Shared by the interpreters made in Register, so it shows the order of calls across them and
    // not just within one.
    Journal m_Journal;
    RecordingOutput m_Output;
    Detection::IApplication* m_Application = nullptr;
};

TEST_F(ApplicationTest, NamesItselfAndItsVersion)
{
    // Asked twice to show that the answers do not change between calls.
    for (int call = 0; call < 2; ++call)
    {
        EXPECT_STREQ(m_Application->Name(), "Detection");
        // Exact comparison is fine here, as 1.5 has an exact binary representation.
        EXPECT_EQ(m_Application->Version(), 1.5f);
    }
}

TEST_F(ApplicationTest, TheOverallVerdictFollowsTheRequirementRecordsInOrder)
{
    // A failed record decides the verdict whether it comes before or after one below the
    // recommendation. Passed and not evaluated records leave the verdict as it is, so no records,
    // or only unevaluated ones, give TestPassed.
    const struct
    {
        std::vector<ETestResult> requirements;
        std::vector<ETestResult> information;
        ETestResult expected;
    } cases[] = {
        {{}, {}, TestPassed},
        {{TestNotEvaluated}, {}, TestPassed},
        {{TestPassed, TestPassed}, {}, TestPassed},
        {{TestBelowRecommended, TestPassed}, {}, TestBelowRecommended},
        {{TestPassed, TestBelowRecommended, TestNotEvaluated}, {}, TestBelowRecommended},
        {{TestBelowRecommended, TestFailed}, {}, TestFailed},
        {{TestFailed, TestBelowRecommended}, {}, TestFailed},
        {{TestPassed}, {TestFailed, TestBelowRecommended}, TestPassed},  // information plays no part
    };
    for (const auto& row : cases)
    {
        // Records pile up from run to run, so each row needs a new application. The old one has to
        // go first: it still calls Release on its interpreters, which the next line destroys.
        ReleaseApplication(&m_Application);
        m_Interpreters.clear();
        CreateApplication(&m_Application);
        // Both vectors are filled completely before the run takes the addresses of their elements,
        // because growing a vector moves them.
        std::vector<KeptRecord<InformationInt>> requirements;
        std::vector<KeptRecord<InformationInt>> information;
        for (const ETestResult verdict : row.requirements)
            requirements.emplace_back("requirement", 1).SetTestResult(verdict);
        for (const ETestResult verdict : row.information)
            information.emplace_back("information", 1).SetTestResult(verdict);
        Register(1, "Judge").interpret = [&](const Detection::IResultDatabase*, Records* req, Records* inf) {
            for (InformationInt& record : requirements)
                req->push_back(&record);
            for (InformationInt& record : information)
                inf->push_back(&record);
        };

        m_Application->Run();

        // The row is a reference into the array, so the subtraction gives its index.
        EXPECT_EQ(m_Application->GetTestResult(), row.expected) << "case " << (&row - cases);
        EXPECT_EQ(m_Application->GetRequirementList().size(), row.requirements.size());
        EXPECT_EQ(m_Application->GetInformationList().size(), row.information.size());
    }
}

TEST_F(ApplicationTest, ARunLogsItsStepsAndThenTheListingOfTheDatabase)
{
    HostDatabase database;
    // Stored before the run to show that the run clears the database: the key must be missing from
    // the listing below.
    database.SetULong("stale", 1);
    m_Application->SetResultDatabase(&database);
    m_Application->AddLogOutput(nullptr);  // ignored: the run logs to the real output alone
    m_Application->AddTestObserver(nullptr);
    m_Application->AddLogOutput(&m_Output);
    // The database is the host's, so the interpreter of this test can write into it.
    Register(12, "Memory", 3).interpret = [&](const Detection::IResultDatabase*, Records*, Records*) {
        // The listing is ordered by key, so this entry comes second although it is stored first.
        // In the other, the index 0 turns the key "cpu.%d" into "cpu.0", while the per-cent sign
        // of the value "100%" is kept as data.
        database.SetString("memory.size", "512");
        database.SetString("cpu.%d", "100%", 0);
    };

    m_Application->Run();

    // The listing follows the last step, one message per entry, with an empty source and its own
    // line end.
    EXPECT_EQ(Logged(), (Lines{Line(4, App, "Clearing result database."), Line(4, App, "Running tests..."),
                               Line(4, App, "Finished running tests."), Line(4, App, "Interpreting results..."),
                               Line(4, Interpreters, "Interpreter(ID=12 Name=Memory Version=3) ran with success."),
                               Line(4, App, "Finished interpretation."), Line(4, "", "cpu.0\t100%\n"),
                               Line(4, "", "memory.size\t512\n")}));
    // The run touches the host's database through these two operations, clearing first and listing
    // last.
    EXPECT_EQ(database.journal, (Journal{"Clear", "OutputToLog"}));
    EXPECT_EQ(m_Application->Output(), "cpu.0\t100%\nmemory.size\t512\n");

    // Emptied so that anything a second run still sends to the removed output would show.
    m_Output.messages.clear();
    m_Application->RemoveLogOutput(&m_Output);
    m_Application->RemoveLogOutput(nullptr);
    m_Application->Run();
    EXPECT_TRUE(m_Output.messages.empty());
}

TEST_F(ApplicationTest, AFailureDuringTheRunIsLoggedAndThrownWithItsMessageAndNoListingFollows)
{
    const char* const warning = "This exception should have been caught in the interpreter!";
    // The warning is expected for result database exceptions only, which an interpreter should
    // have handled itself. Other members of the detection family end the run without it.
    const struct
    {
        std::function<void()> fail;
        std::string message;
        // Tells whether the warning line comes before the two failure lines.
        bool fromResultDatabase;
    } cases[] = {
        {[] { throw Detection::ResultNotFoundException("cpu.speed"); }, "Result not found : cpu.speed", true},
        // A message is logged as data: a per-cent sign in it is no conversion.
        {[] { throw Detection::ResultNotFoundException("disk.%d%s"); }, "Result not found : disk.%d%s", true},
        {[] { throw Detection::ResultIndexOutOfBoundException(4294967295u); }, "Index out of bound: -1", true},
        {[] { throw Detection::DLLLoadFailedException("x.intr"); },
         "The application exited because it failed to load the following library:\r\nx.intr", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.message);
        // Same order as in the verdict test: release the application first, then drop the
        // interpreters it points to. The output is reused and must start empty for each row.
        ReleaseApplication(&m_Application);
        m_Interpreters.clear();
        m_Output.messages.clear();
        CreateApplication(&m_Application);
        HostDatabase database;
        m_Application->SetResultDatabase(&database);
        m_Application->AddLogOutput(&m_Output);
        ScriptedInterpreter& failing = Register(1, "Failing");
        failing.interpret = [&](const Detection::IResultDatabase*, Records*, Records*) {
            // Gives the database something to list, so that the absence of a listing is due to the
            // failure and not to an empty store.
            database.SetString("written", "before the failure");
            row.fail();
        };
        // Registered after the failing interpreter to show that one failure ends the whole
        // interpretation.
        ScriptedInterpreter& later = Register(2, "Later");
        bool laterAsked = false;
        later.interpret = [&](const Detection::IResultDatabase*, Records*, Records*) { laterAsked = true; };

        try
        {
            m_Application->Run();
            // Reached only when Run returns normally, which would otherwise let the row pass
            // unnoticed.
            ADD_FAILURE() << "the run did not fail";
        }
        catch (const Detection::DetectionFailedException& caught)
        {
            // The host gets one exception type for every row; the original type is lost, but its
            // message arrives unchanged.
            EXPECT_EQ(caught.GetErrorMsg(), row.message);
        }

        Lines expected{Line(4, App, "Clearing result database."), Line(4, App, "Running tests..."),
                       Line(4, App, "Finished running tests."), Line(4, App, "Interpreting results...")};
        if (row.fromResultDatabase)
            expected.push_back(Line(2, App, warning));
        // Two separate messages: the fixed headline and then the exception's own text.
        expected.push_back(Line(1, App, "Detection failed!"));
        expected.push_back(Line(1, App, row.message));
        EXPECT_EQ(Logged(), expected);
        // No "OutputToLog" entry, so the listing was not merely empty but not asked for.
        EXPECT_EQ(database.journal, (Journal{"Clear"}));
        EXPECT_FALSE(laterAsked);
        m_Application->RemoveLogOutput(&m_Output);
    }
}

// std::runtime_error is outside the detection family, so the run neither wraps it nor logs a
// failure. The log simply stops after the step that was under way.
TEST_F(ApplicationTest, ExceptionsOfOtherKindsPassThroughTheRunUnchanged)
{
    m_Application->AddLogOutput(&m_Output);
    Register(1, "Throwing").interpret = [](const Detection::IResultDatabase*, Records*, Records*) {
        throw std::runtime_error("not a detection failure");
    };

    EXPECT_THROW(m_Application->Run(), std::runtime_error);

    EXPECT_EQ(Logged(), (Lines{Line(4, App, "Clearing result database."), Line(4, App, "Running tests..."),
                               Line(4, App, "Finished running tests."), Line(4, App, "Interpreting results...")}));
}

TEST_F(ApplicationTest, EveryRunAppendsItsRecordsAndHostsGetCopiesOfTheLists)
{
    InformationInt first("first", 1);
    InformationInt second("second", 2);
    // Selects the record for the current run: the callback appends it and then moves on, so the
    // first run adds "first" and the second "second".
    InformationInt* next = &first;
    Register(1, "Counting").interpret = [&](const Detection::IResultDatabase*, Records* req, Records* inf) {
        req->push_back(next);
        inf->push_back(next);
        next = &second;
    };

    m_Application->Run();
    m_Application->Run();
    Records copy = m_Application->GetRequirementList();
    // Clearing the returned list must leave the application's own list with both records.
    copy.clear();

    EXPECT_EQ(m_Application->GetRequirementList(), (Records{&first, &second}));
    EXPECT_EQ(m_Application->GetInformationList(), (Records{&first, &second}));
}

TEST_F(ApplicationTest, ListsTheRegisteredPluginsWhateverTheLengthOfTheirNames)
{
    EXPECT_EQ(m_Application->GetLoadedPluginsInfo(), "");

    // Long enough to reveal a listing that is put together in a small fixed buffer.
    const std::string longName(5000, 'n');
    Register(7, "I", 2);
    Register(8, longName, -3);
    Register(7, "Same identity", 9);  // refused: the identity is taken, and nothing is reported

    // Each line is the name, " , V.", the version and CR LF. A negative version is printed with
    // its sign.
    EXPECT_EQ(m_Application->GetLoadedPluginsInfo(), "I , V.2\r\n" + longName + " , V.-3\r\n");
}

TEST_F(ApplicationTest, SavingAndVideoSettingsGoToTheInterpreters)
{
    HostDatabase database;
    m_Application->SetResultDatabase(&database);
    InformationInt resolution("resolution", 1024);
    // Stays empty if the callback is not called, so the comparison below checks both the call and
    // the database it was given.
    std::vector<const void*> seen;
    Register(1, "First").writeVideoSettings = [&](const Detection::IResultDatabase* db, Records* req, Records* inf) {
        seen = {db};
        req->push_back(&resolution);
        inf->push_back(&resolution);
        // This answer ends the search: the expected journal has no video entry for Second, which
        // is not even created.
        return true;
    };
    Register(2, "Second");

    m_Application->Save();
    const bool written = m_Application->WriteVideoSettings();

    EXPECT_TRUE(written);
    EXPECT_EQ(seen, (std::vector<const void*>{&database}));
    // The lists went by address: what the interpreter appended is the application's.
    EXPECT_EQ(m_Application->GetRequirementList(), (Records{&resolution}));
    EXPECT_EQ(m_Application->GetInformationList(), (Records{&resolution}));
    // Saving goes to both interpreters. For each operation a new instance is created and released
    // before the next interpreter is asked.
    EXPECT_EQ(m_Journal, (Journal{"First.CreateInterpreter", "First.SaveResults", "First.ReleaseInterpreter",
                                  "Second.CreateInterpreter", "Second.SaveResults", "Second.ReleaseInterpreter",
                                  "First.CreateInterpreter", "First.WriteRecommendedVideoSettings",
                                  "First.ReleaseInterpreter"}));
}

// With nobody to ask, the answer is false, and this is not treated as a failure worth a message.
TEST_F(ApplicationTest, WithoutInterpretersNoVideoSettingsAreWrittenAndNothingIsLogged)
{
    m_Application->AddLogOutput(&m_Output);

    EXPECT_FALSE(m_Application->WriteVideoSettings());
    EXPECT_TRUE(m_Output.messages.empty());
}

TEST_F(ApplicationTest, TheCollectedParameterListIsTheInterpretersLists)
{
    ParameterList settings;
    settings.SetName("memory settings");
    Register(1, "Memory").parameters = &settings;
    ParameterList* collected = m_Application->GetParameterList();
    ASSERT_NE(collected, nullptr);
    // Registering alone collects nothing; the interpreter's list arrives with the run.
    EXPECT_EQ(collected->GetNumParameters(), 0u);

    m_Application->Run();

    // The object stays the same over a run, so a host may keep the pointer and see new entries
    // through it.
    EXPECT_EQ(m_Application->GetParameterList(), collected);
    ASSERT_EQ(collected->GetNumParameters(), 1u);
    // The interpreter's list is nested as a single parameter that carries the list's name, not
    // spread into its settings.
    EXPECT_STREQ(collected->GetParameter(0)->GetName(), "memory settings");
}

TEST_F(ApplicationTest, AProfileAppliedAfterRunsReachesTheNextRun)
{
    // Bound to the parameter by address, so applying a profile changes this variable, and the
    // callback reads it at each run.
    int minimum = 1;
    ParameterList settings;
    settings.SetName("system");
    settings.AddParameterInt(1, "MinimumMemoryMiB", "", &minimum, nullptr);
    std::vector<int> seen;
    ScriptedInterpreter& interpreter = Register(1, "System");
    interpreter.parameters = &settings;
    interpreter.interpret = [&](const Detection::IResultDatabase*, Records*, Records*) { seen.push_back(minimum); };

    // Each run and each preparation after a run appends the same list to the collected one.
    m_Application->Run();
    m_Application->Run();
    ParameterList* const collected = m_Application->PrepareInterpreters();
    // Two runs and one preparation each add the list, which makes three entries for the same
    // object.
    ASSERT_EQ(collected->GetNumParameters(), 3u);
    // The section name selects the list "system" and the key its parameter. The list being present
    // three times must not lead to an error.
    const Detection::ProfileOutcome outcome =
        Detection::ApplyProfileText("[system]\nMinimumMemoryMiB = 8192\n", "after.ini", *collected);
    EXPECT_TRUE(outcome.errors.empty()) << (outcome.errors.empty() ? "" : outcome.errors[0].message);
    m_Application->Run();
    // The two runs before the profile saw the initial 1, the one after it the new 8192.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 8192}));
}

TEST_F(ApplicationTest, AHostDatabaseServesEveryRunUntilAnotherIsSetAndOutlivesTheApplication)
{
    HostDatabase database;
    Register(1, "Reader").interpret = [&](const Detection::IResultDatabase* db, Records*, Records*) {
        EXPECT_EQ(db, &database);
    };
    // Before a host database is set, the application answers from its own store, which is still
    // empty.
    EXPECT_EQ(m_Application->Output(), "");

    m_Application->SetResultDatabase(&database);
    m_Application->SetResultDatabase(nullptr);  // ignored: the host's stays current
    m_Application->Run();
    // Stored after the run, because the run would have cleared it.
    database.SetString("kept", "yes");

    EXPECT_EQ(m_Application->Output(), "kept\tyes\n");
    EXPECT_EQ(database.journal, (Journal{"Clear", "OutputToLog"}));
    ReleaseApplication(&m_Application);
    // Still readable after the release, so the application does not destroy a database that it was
    // given.
    EXPECT_EQ(database.Output(), "kept\tyes\n");
}

TEST_F(ApplicationTest, TheOwnStoreIsHandedOutExactlyAndAHostDatabaseIsLeftToTheHost)
{
    // Stands in for a test module: it stores into the database the run hands out.
    Register(1, "Writer").interpret = [](const Detection::IResultDatabase* db, Records*, Records*) {
        // Interpreters receive the database as const; the cast lets this one store as a test
        // would.
        auto* store = const_cast<Detection::IResultDatabase*>(db);
        store->SetString("Path", "C:\\a\tb\nc");
        // Both calls expand the key to "gpu0.name" with the index 0, so the second adds a value to
        // the same entry instead of replacing the first.
        store->SetString("gpu%u.name", "", 0u);
        store->SetULong("gpu%u.name", 7, 0u);
        store->SetBool("flag", true);
    };
    m_Application->Run();

    // The four stored values form three entries, ordered by key and not by time of storing. "Path"
    // comes back as "path", and the number and the flag come back as text.
    const std::vector<Detection::ResultEntry> entries = m_Application->GetResultEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "flag");
    EXPECT_EQ(entries[0].values, (Lines{"true"}));
    EXPECT_EQ(entries[1].key, "gpu0.name");
    EXPECT_EQ(entries[1].values, (Lines{"", "7"}));  // an empty text is a value, and order is kept
    EXPECT_EQ(entries[2].key, "path");
    EXPECT_EQ(entries[2].values, (Lines{"C:\\a\tb\nc"}));  // the listing would split this line

    HostDatabase database;
    m_Application->SetResultDatabase(&database);
    // The entries come from the application's own store only, so once a host database is current
    // the list is empty.
    EXPECT_TRUE(m_Application->GetResultEntries().empty());
}

TEST_F(ApplicationTest, OnlyTheFirstDefaultLogFileIsOpenedAndANullPathOpensNone)
{
    const TemporaryDirectory directory;
    const std::filesystem::path first = directory.Path() / "first.log";
    const std::filesystem::path second = directory.Path() / "second.log";

    // A null path does not use up the one opening: the next call still opens its file.
    m_Application->UseDefaultLogOutput(nullptr);
    m_Application->UseDefaultLogOutput(first.string().c_str());
    m_Application->UseDefaultLogOutput(second.string().c_str());
    m_Application->Run();
    ReleaseApplication(&m_Application);  // closes the file

    // The second path is ignored entirely; its file is not even created.
    EXPECT_FALSE(std::filesystem::exists(second));
    std::ifstream in(first);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_NE(content.str().find("-Detection::Application- Finished interpretation.\n"), std::string::npos)
        << content.str();
}

TEST_F(ApplicationTest, ALogFileThatCannotBeOpenedDoesNotStopTheDetection)
{
    const TemporaryDirectory directory;
    // The directory "missing" is not created beforehand, so the file cannot be opened.
    const std::filesystem::path unreachable = directory.Path() / "missing" / "detection.log";

    m_Application->UseDefaultLogOutput(unreachable.string().c_str());
    m_Application->Run();

    EXPECT_FALSE(std::filesystem::exists(unreachable));
    // The run completes, and without requirement records its verdict is TestPassed.
    EXPECT_EQ(m_Application->GetTestResult(), TestPassed);
}

TEST(ApplicationLifecycleTest, CreatingThroughAHeldPointerReplacesTheApplicationHeldThere)
{
    // Journal and interpreter are declared before the application exists, because the application
    // calls Release on the interpreter when it is replaced.
    Journal journal;
    ScriptedInterpreter interpreter(1, "Old", 1, &journal);
    Detection::IApplication* application = nullptr;
    CreateApplication(&application);
    application->RegisterInterpreter(&interpreter);

    // The pointer still holds an application, so this call must release that one before storing
    // the new one; otherwise nothing would own it any more.
    CreateApplication(&application);

    // The old application unloaded its interpreters when it went.
    EXPECT_EQ(journal, (Journal{"Old.Release"}));
    ASSERT_NE(application, nullptr);
    // The new application starts without the interpreter registered with the old one.
    EXPECT_EQ(application->GetLoadedPluginsInfo(), "");
    ReleaseApplication(&application);
    EXPECT_EQ(application, nullptr);
}

// Covers both kinds of nothing: a pointer that holds no application, and no pointer at all. The
// latter must be accepted by creation too.
TEST(ApplicationLifecycleTest, ReleasingNothingDoesNothing)
{
    Detection::IApplication* application = nullptr;
    ReleaseApplication(&application);
    EXPECT_EQ(application, nullptr);
    ReleaseApplication(nullptr);
    CreateApplication(nullptr);
}
}  // namespace

TEST(SettingsScopeTest, OnlyRegistryPathsAreTakenAndNullOrEmptyNamesNone)
{
    // One character over the limit for a single part of the path: 256 are refused, 255 are taken
    // below.
    const std::string longName(256, 'k');
    // The refused rows have an empty part, from a doubled, leading or trailing backslash, a
    // control character or an overlong part. In "\x7fware" the escape ends before the w, which is
    // no hexadecimal digit, so the character is 0x7F.
    const struct
    {
        const char* scope;
        bool taken;
    } cases[] = {{"Software\\MyStudio\\MyGame", true}, {"Game", true}, {nullptr, true}, {"", true},
                 {"Software\\\\Game", false}, {"\\Software", false}, {"Software\\", false},
                 {"Soft\nware", false}, {"Soft\x7fware", false}, {longName.c_str(), false}};
    // Streaming a null character pointer is not allowed, hence the substitute text for the null
    // row.
    for (const auto& row : cases)
        EXPECT_EQ(SetSettingsScope(row.scope), row.taken) << (row.scope != nullptr ? row.scope : "(null)");
    const std::string longest = std::string(255, 'k') + "\\" + std::string(255, 'k');
    // Both parts are at the limit, and the trailing backslash adds an empty third one.
    EXPECT_FALSE(SetSettingsScope((longest + "\\").c_str()));
    EXPECT_TRUE(SetSettingsScope(std::string(255, 'k').c_str()));
    // The scope is set by a free function and not on an application, so the test ends by naming
    // none instead of leaving the long name behind.
    EXPECT_TRUE(SetSettingsScope(nullptr));
}
