// A lookup per record must not parse the localization file again: an unchanged file is answered
// from what was parsed before. The baseline forces a parse per lookup by changing the file's
// modification time before each one.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "detectionapi/platform/ProfileString.h"

namespace
{

// A localization file of typical size: a few hundred display texts.
class LocalizationFile
{
public:
    LocalizationFile()
    {
        char pattern[] = "/tmp/detectionapi-bench-XXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor >= 0)
            close(descriptor);
        m_path = pattern;
        std::ofstream out(m_path, std::ios::trunc);
        out << "; display texts\n[localization]\n";
        for (int i = 0; i < 300; ++i)
            out << "entry" << i << " = Display text number " << i << "\n";
        out << "yes = Oui\nno = Non\n";
    }
    LocalizationFile(const LocalizationFile&) = delete;
    LocalizationFile& operator=(const LocalizationFile&) = delete;
    ~LocalizationFile() { std::remove(m_path.c_str()); }

    const std::string& Path() const { return m_path; }

    void Touch(long second) const
    {
        const timespec times[2] = {{second, 0}, {second, 0}};
        utimensat(AT_FDCWD, m_path.c_str(), times, 0);
    }

private:
    std::string m_path;
};

void BM_LookupUnchangedFile(benchmark::State& state)
{
    const LocalizationFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::ReadProfileString("localization", "yes", "yes", 1024, file.Path()));
}
BENCHMARK(BM_LookupUnchangedFile);

void BM_LookupUnchangedFile_Baseline(benchmark::State& state)
{
    const LocalizationFile file;
    long second = 1000000000;
    for (auto _ : state)
    {
        file.Touch(++second);
        benchmark::DoNotOptimize(Platform::ReadProfileString("localization", "yes", "yes", 1024, file.Path()));
    }
}
BENCHMARK(BM_LookupUnchangedFile_Baseline);

}  // namespace
