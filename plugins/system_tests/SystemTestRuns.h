#pragma once

namespace Detection
{
class IResultDatabase;
}

// What each test of the module does in its Run: measure one concern of this machine and store it.
namespace SystemTests
{
void RunOsTest(Detection::IResultDatabase* database);
/// Reads os.architecture (stored by the operating system test, which it depends on) to choose
/// the feature table; without it, the architecture the processor test itself runs on is unknown
/// and no features are stored.
void RunCpuTest(Detection::IResultDatabase* database);
void RunMemoryTest(Detection::IResultDatabase* database);
/// Measures the file systems of the home directory and of the working directory.
void RunStorageTest(Detection::IResultDatabase* database);
void RunDisplayTest(Detection::IResultDatabase* database);
}  // namespace SystemTests
