// A host as its author writes it against the installed headers: loads the plug-ins of one
// directory through the library and runs what it found.
// Usage: consumer_host <plug-in directory> <directory the library is expected in>
#include "detectionapi/detectionapi.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace
{
class HostManager : public PluginManagerAPI::PluginManager
{
public:
    explicit HostManager(std::string directory) : m_Directory(std::move(directory)) {}
    // Unloads here because the overrides and m_Directory still exist; once the base destructor
    // runs, virtual calls no longer reach this class.
    ~HostManager() override { Unload(); }

    using PluginManager::GetLibraryDirectory;

    int failures = 0;

protected:
    void GetSearchPatterns(PluginManagerAPI::SearchPatternList& list) override
    {
        list.Add(PluginManagerAPI::SearchPattern(m_Directory, "*.tst", true));
    }
    // Answers Continue even after a failure, so it is the count in failures that makes main return
    // 1 in the end.
    ErrorResponse OnEndLoadDLL(std::string path, Error error) override
    {
        if (error != NoError)
        {
            std::fprintf(stderr, "consumer_host: %s failed to load (%d)\n", path.c_str(), static_cast<int>(error));
            ++failures;
        }
        return Continue;
    }

private:
    std::string m_Directory;
};
}  // namespace

int main(int argc, char** argv)
{
    // Wrong usage returns 2, a failed check returns 1.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: consumer_host <plug-in directory> <library directory>\n");
        return 2;
    }
    HostManager manager(argv[1]);
    std::error_code error;
    // Compares the directories themselves, not their spelling. With the error argument a path that
    // does not exist gives false instead of an exception.
    if (!std::filesystem::equivalent(HostManager::GetLibraryDirectory(), argv[2], error))
    {
        std::fprintf(stderr, "consumer_host: library found in %s, expected %s\n",
                     HostManager::GetLibraryDirectory().c_str(), argv[2]);
        return 1;
    }
    manager.Load();

    int ran = 0;
    PluginManagerAPI::PluginIterator* iterator = manager.CreateIterator();
    for (PluginManagerAPI::IPluginDescriptor* plugin = iterator->First(); plugin != nullptr; plugin = iterator->Next())
    {
        // The cast is unchecked: it relies on the modules in the directory offering test
        // descriptors and nothing else.
        auto* descriptor = static_cast<Detection::ITestDescriptor*>(plugin);
        Detection::ITest* test = descriptor->CreateTest();
        test->Run(nullptr);
        // The test goes back to the descriptor that created it, so the module that allocated the
        // object also frees it.
        descriptor->ReleaseTest(test);
        std::printf("ran %s (id %u)\n", descriptor->GetName(), descriptor->GetPluginID().GetValue());
        ++ran;
    }
    manager.ReleaseIterator(iterator);
    // Finding no plug-in is a failure too, as is a second one: exactly one must have run.
    if (ran != 1 || manager.failures != 0)
    {
        std::fprintf(stderr, "consumer_host: expected to run one plug-in cleanly, ran %d with %d failures\n", ran,
                     manager.failures);
        return 1;
    }
    return 0;
}
