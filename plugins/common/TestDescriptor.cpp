/*
 * Wraps a plain function as a test object the library can create, run and delete. The descriptor
 * passes its name, version and function to each instance it makes, and the instance hands the
 * database on to that function.
 */
#include "common/TestDescriptor.h"

namespace PluginCommon
{
namespace
{
class FunctionTest : public Detection::ITest
{
public:
    FunctionTest(const char* name, int version, RunFunction run) : m_name(name), m_version(version), m_run(run) {}

    const char* GetName() override { return m_name; }
    int GetVersion() override { return m_version; }
    void Run(Detection::IResultDatabase* database) override
    {
        // A null database skips the function, so a run function may dereference its argument.
        if (database != nullptr)
            m_run(database);
    }

private:
    // Points into the descriptor's m_name, so the descriptor must outlive its instances.
    const char* m_name;
    int m_version;
    RunFunction m_run;
};
}  // namespace

TestDescriptor::TestDescriptor(unsigned int id, const char* name, int version, RunFunction run,
                               std::vector<Detection::PluginDependency> dependencies)
    : m_id(id), m_name(name), m_version(version), m_run(run)
{
    m_PluginDependencies = std::move(dependencies);
}

Detection::ITest* TestDescriptor::CreateTest()
{
    return new FunctionTest(m_name.c_str(), m_version, m_run);
}

void TestDescriptor::ReleaseTest(Detection::ITest* test)
{
    delete test;
}

void TestDescriptor::Release()
{
}

const char* TestDescriptor::GetName()
{
    return m_name.c_str();
}

PluginManagerAPI::PluginID TestDescriptor::GetPluginID()
{
    return m_id;
}

int TestDescriptor::GetVersion()
{
    return m_version;
}
}  // namespace PluginCommon
