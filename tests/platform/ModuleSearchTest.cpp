// Where a module's own dependencies are looked for when the platform layer loads it: beside the
// module (Windows: the loader's secure search; POSIX: the module names its folder), never in the
// current directory; and a module named by a relative path is found from the current directory.
#include "detectionapi/platform/Module.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace
{
// Changes the current directory while it lives.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const fs::path& directory) : m_saved(fs::current_path()) { fs::current_path(directory); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;
    ~CurrentDirectory() { fs::current_path(m_saved); }

private:
    fs::path m_saved;
};

using Answer = int (*)();

// Copies the fixture module into directory under the given name and returns its path.
std::string PlaceModule(const fs::path& directory, const std::string& name)
{
    fs::create_directories(directory);
    const fs::path module = directory / (name + fs::path(FIXTURE_DEPENDENT).extension().string());
    fs::copy_file(FIXTURE_DEPENDENT, module);
    return module.string();
}

void PlaceDependency(const fs::path& directory)
{
    fs::create_directories(directory);
    fs::copy_file(FIXTURE_DEPENDENCY, directory / fs::path(FIXTURE_DEPENDENCY).filename(),
                  fs::copy_options::overwrite_existing);
}
}  // namespace

TEST(ModuleSearch, DependenciesComeFromBesideTheModuleNeverFromTheCurrentDirectory)
{
    const TemporaryDirectory root;
    const fs::path current = root.Path() / "current";
    fs::create_directories(current);
    const CurrentDirectory inCurrent(current);

    // Only the current directory holds the dependency: the module does not load.
    const std::string alone = PlaceModule(root.Path() / "alone", "alone");
    PlaceDependency(current);
    EXPECT_EQ(Platform::LoadModule(alone), nullptr);

    // Beside the module, by a full and by a relative path.
    const std::string beside = PlaceModule(root.Path() / "beside", "beside");
    PlaceDependency(root.Path() / "beside");
    for (const std::string& path : {beside, (fs::path("..") / "beside" / fs::path(beside).filename()).string()})
    {
        SCOPED_TRACE(path);
        const Platform::ModuleHandle module = Platform::LoadModule(path);
        ASSERT_NE(module, nullptr);
        const auto answer = reinterpret_cast<Answer>(Platform::FindModuleFunction(module, "PlatformFixtureAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 43);
        EXPECT_TRUE(fs::equivalent(Platform::GetModulePath(module), beside)) << Platform::GetModulePath(module);
        Platform::CloseModule(module);
    }
}

TEST(ModuleSearch, ADamagedModuleFailsQuietly)
{
    const TemporaryDirectory root;
    const std::string damaged = root.Write("damaged.tst", std::string("MZ") + std::string(510, '\x7f'));
#if defined(_WIN32)
    // No window asks for a click: the thread's error mode is quiet during the load, and as it
    // was afterwards.
    const DWORD before = GetThreadErrorMode();
    EXPECT_EQ(Platform::LoadModule(damaged), nullptr);
    EXPECT_EQ(GetThreadErrorMode(), before);
#else
    EXPECT_EQ(Platform::LoadModule(damaged), nullptr);
#endif
    EXPECT_EQ(Platform::LoadModule((root.Path() / "missing.tst").string()), nullptr);
}
