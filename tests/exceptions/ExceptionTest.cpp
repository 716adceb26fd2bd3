/*
 * Checks the detection exceptions from three sides: the exact text each one composes, whether that
 * text survives copying, and which handler catches which type. The message and handler tests run
 * over tables whose rows hold function objects, so that each exception is built or thrown only
 * when its row is checked. Static assertions fix the inheritance that the handler table relies on,
 * and a change to the hierarchy has to be made in both places.
 */
#include "detectionapi/core/Exception.h"
#include "detectionapi/frontend/DetectionFailedException.h"
#include "detectionapi/pluginmanager/DLLLoadFailedException.h"
#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/resultdatabase/ResultDBException.h"
#include "detectionapi/testexecution/TestManagerException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

using namespace Detection;

namespace
{
struct MessageCase
{
    // Names the row in a failure report.
    const char* what;
    std::function<std::string()> make;  // throws nothing; returns the message of a new exception
    std::string expected;
};

// Captures the arguments by value and builds a new E on each call. The text is copied into a
// std::string before the temporary E is destroyed at the end of the return expression, so no
// pointer into it escapes.
template <typename E, typename... Args>
std::function<std::string()> MessageOf(Args... args)
{
    return [=] { return std::string(E(args...).GetErrorMsg()); };
}

// The expected texts start with these fixed parts, whose line ends are CR LF. What follows is
// appended directly, so an empty path leaves the prefix alone.
const std::string kLoadFailed = "The application exited because it failed to load the following library:\r\n";
const std::string kNotFound = "The application exited because the following dependency could not be found:\r\n";
const std::string kCycle = "The application exited because the following test is in a dependency cycle:\r\n";

// A test descriptor that only answers its identity and name.
class NamedTest : public ITestDescriptor
{
public:
    // The name is kept as a pointer and may be null, which one of the cycle rows uses.
    NamedTest(unsigned int id, const char* name) : m_Id(id), m_Name(name) {}
    ITest* CreateTest() override { return nullptr; }
    void ReleaseTest(ITest*) override {}
    void Release() override {}
    const char* GetName() override { return m_Name; }
    PluginManagerAPI::PluginID GetPluginID() override { return m_Id; }
    int GetVersion() override { return 1; }

private:
    unsigned int m_Id;
    const char* m_Name;
};

// MessageOf does not fit here because the exception takes a descriptor's address. The descriptor
// is therefore built inside the function object, where it lives until the message has been copied.
std::function<std::string()> CycleMessage(unsigned int id, const char* name)
{
    return [=] {
        const NamedTest test(id, name);
        return std::string(DependencyCycleFoundException(&test).GetErrorMsg());
    };
}
}  // namespace

TEST(ExceptionMessages, AreComposedExactly)
{
    // Ids and indexes are unsigned but appear in the text as signed 32-bit numbers: 0x7FFFFFFF
    // stays 2147483647, 0x80000000 becomes -2147483648, 0xFFFFFFFE becomes -2 and 0xFFFFFFFF
    // becomes -1. A key such as "a%d%s" must come out unchanged, so it may not be used as a
    // format. Null texts count as empty; the cast on the null message gives MessageOf a const
    // char* to deduce instead of std::nullptr_t.
    const MessageCase cases[] = {
        {"base default", MessageOf<Exception>(), ""},
        {"result db default", MessageOf<ResultDBException>(), ""},
        {"test manager default", MessageOf<TestManagerException>(), ""},
        {"detection failed", MessageOf<DetectionFailedException>("Detection failed!\r\nsecond line"),
         "Detection failed!\r\nsecond line"},
        {"detection failed, empty", MessageOf<DetectionFailedException>(""), ""},
        {"detection failed, null", MessageOf<DetectionFailedException>(static_cast<const char*>(nullptr)), ""},
        {"load failed", MessageOf<DLLLoadFailedException>(std::string("/opt/x/gpu.tst")), kLoadFailed + "/opt/x/gpu.tst"},
        {"load failed, empty path", MessageOf<DLLLoadFailedException>(std::string()), kLoadFailed},
        {"not found", MessageOf<ResultNotFoundException>(std::string("abc")), "Result not found : abc"},
        {"not found, empty key", MessageOf<ResultNotFoundException>(std::string()), "Result not found : "},
        {"not found, percent kept", MessageOf<ResultNotFoundException>(std::string("a%d%s")), "Result not found : a%d%s"},
        {"index 0", MessageOf<ResultIndexOutOfBoundException>(std::uint32_t{0}), "Index out of bound: 0"},
        {"index 7", MessageOf<ResultIndexOutOfBoundException>(std::uint32_t{7}), "Index out of bound: 7"},
        {"index int max", MessageOf<ResultIndexOutOfBoundException>(std::uint32_t{0x7FFFFFFF}),
         "Index out of bound: 2147483647"},
        {"index int max + 1", MessageOf<ResultIndexOutOfBoundException>(std::uint32_t{0x80000000}),
         "Index out of bound: -2147483648"},
        {"index uint max", MessageOf<ResultIndexOutOfBoundException>(std::uint32_t{0xFFFFFFFF}),
         "Index out of bound: -1"},
        {"dependency", MessageOf<DependencyNotFoundException>(PluginDependency(42, "Direct3D test")),
         kNotFound + "ID: 42\r\nDescription: Direct3D test"},
        {"dependency, empty description", MessageOf<DependencyNotFoundException>(PluginDependency(0, "")),
         kNotFound + "ID: 0\r\nDescription: "},
        {"dependency, large id", MessageOf<DependencyNotFoundException>(PluginDependency(0xFFFFFFFEu, "x")),
         kNotFound + "ID: -2\r\nDescription: x"},
        {"cycle", CycleMessage(7, "Memory test"), kCycle + "ID: 7\r\nName: Memory test"},
        {"cycle, large id", CycleMessage(0x80000000u, "t"), kCycle + "ID: -2147483648\r\nName: t"},
        {"cycle, null name", CycleMessage(3, nullptr), kCycle + "ID: 3\r\nName: "},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(c.make(), c.expected) << c.what;
}

// Code that builds a std::string from the message relies on this, since doing so from a null
// pointer is undefined. The exceptions are named objects so that the pointers in the loop stay
// valid.
TEST(ExceptionMessages, DefaultMessageIsEmptyTextNotNull)
{
    const Exception base;
    const ResultDBException resultDb;
    const TestManagerException testManager;
    for (const char* message : {base.GetErrorMsg(), resultDb.GetErrorMsg(), testManager.GetErrorMsg()})
    {
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, "");
    }
}

// Both sources are destroyed at the end of the inner block, before the texts are compared. A copy
// that merely shared the source's buffer would be left with a dangling pointer.
TEST(ExceptionCopies, CarryTheMessageBeyondTheOriginal)
{
    Exception copy;
    Exception assigned;
    {
        const ResultNotFoundException original("gpu0.memory");
        Exception constructed(original);
        copy = constructed;
        // Assigning the derived object to an Exception slices it; the message has to survive
        // because it belongs to the base part.
        assigned = original;
    }
    EXPECT_STREQ(copy.GetErrorMsg(), "Result not found : gpu0.memory");
    EXPECT_STREQ(assigned.GetErrorMsg(), "Result not found : gpu0.memory");

    ResultIndexOutOfBoundException target(1);
    // The target already holds "Index out of bound: 1", so this checks that assignment replaces an
    // existing message, and from a temporary.
    target = ResultIndexOutOfBoundException(2);
    EXPECT_STREQ(target.GetErrorMsg(), "Index out of bound: 2");
}

// The family is thrown by value and caught by reference to a base; it has no virtual operations
// and stays outside the standard exception tree.
static_assert(!std::is_polymorphic<Exception>::value, "the family has no virtual operations");
// A handler for std::exception alone therefore lets the whole family through.
static_assert(!std::is_base_of<std::exception, Exception>::value, "not a standard exception");
static_assert(std::is_base_of<ResultDBException, ResultNotFoundException>::value, "");
static_assert(std::is_base_of<ResultDBException, ResultIndexOutOfBoundException>::value, "");
static_assert(std::is_base_of<TestManagerException, DependencyNotFoundException>::value, "");
static_assert(std::is_base_of<TestManagerException, DependencyCycleFoundException>::value, "");
// Load failures and the final detection failure belong to neither group, so only a handler for
// Exception catches them.
static_assert(!std::is_base_of<TestManagerException, DLLLoadFailedException>::value, "");
static_assert(!std::is_base_of<ResultDBException, DetectionFailedException>::value, "");

namespace
{
// The possible answers of CaughtBy, one for each kind of handler.
enum class Handler
{
    ResultDb,
    TestManager,
    Base,
    Standard,
    Other
};

// Throws what throwIt throws and tells which handler, tried in this order, caught it.
Handler CaughtBy(const std::function<void()>& throwIt)
{
    // The group handlers sit in the inner try. A member of the family that matches neither of them
    // leaves it and reaches the Exception handler outside, as a load failure does.
    try
    {
        try
        {
            throwIt();
        }
        catch (const std::exception&)
        {
            return Handler::Standard;
        }
        catch (const ResultDBException&)
        {
            return Handler::ResultDb;
        }
        catch (const TestManagerException&)
        {
            return Handler::TestManager;
        }
    }
    catch (const Exception&)
    {
        return Handler::Base;
    }
    catch (...)
    {
    }
    // Reached after a foreign exception and also when throwIt returns without throwing, so a row
    // that fails to throw does not match its expectation.
    return Handler::Other;
}
}  // namespace

TEST(ExceptionHandlers, CatchTheirGroupOnly)
{
    const struct
    {
        const char* what;
        std::function<void()> throwIt;
        Handler expected;
    } cases[] = {
        {"not found", [] { throw ResultNotFoundException("k"); }, Handler::ResultDb},
        {"index", [] { throw ResultIndexOutOfBoundException(3); }, Handler::ResultDb},
        {"result db base", [] { throw ResultDBException(); }, Handler::ResultDb},
        {"test manager base", [] { throw TestManagerException(); }, Handler::TestManager},
        {"dependency", [] { throw DependencyNotFoundException(PluginDependency(1, "d")); }, Handler::TestManager},
        {"cycle",
         [] {
             // The descriptor is destroyed as the throw leaves the lambda. The exception outlives
             // it, and only its type is looked at here.
             NamedTest test(1, "t");
             throw DependencyCycleFoundException(&test);
         },
         Handler::TestManager},
        {"load failed", [] { throw DLLLoadFailedException("m.tst"); }, Handler::Base},
        {"detection failed", [] { throw DetectionFailedException("x"); }, Handler::Base},
        {"base", [] { throw Exception(); }, Handler::Base},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaughtBy(c.throwIt), c.expected) << c.what;
}

// The accessor is not virtual, so the text composed by the derived constructor must be stored
// where a reference to the base can read it.
TEST(ExceptionHandlers, BaseHandlerSeesTheDerivedMessage)
{
    try
    {
        throw DLLLoadFailedException("lib/a.tst");
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(std::string(e.GetErrorMsg()), kLoadFailed + "lib/a.tst");
    }
}
