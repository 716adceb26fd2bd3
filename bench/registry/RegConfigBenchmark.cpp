// Saving a list of 1,000 parameters must cost one rewrite of the store file, not one per value:
// what is set through one key is committed when the key is closed. The baseline commits every
// value on its own, as a store without that would. Restoring the list reads the file once.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/RegConfigReader.h"
#include "detectionapi/parameters/RegConfigWriter.h"
#include "detectionapi/platform/Registry.h"

namespace
{

const int kParameters = 1000;

// A private store directory for the life of the object.
class TemporaryStore
{
public:
    TemporaryStore()
    {
        char pattern[] = "/tmp/detectionapi-bench-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
        setenv("DETECTIONAPI_REGISTRY", (m_path + "/store").c_str(), 1);
    }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    ~TemporaryStore()
    {
        unsetenv("DETECTIONAPI_REGISTRY");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

// A list of 1,000 integer parameters, as a large interpreter might publish.
struct LargeList
{
    std::vector<int> values = std::vector<int>(kParameters);
    ParameterList list;

    LargeList()
    {
        list.SetName("Large");
        for (int i = 0; i < kParameters; ++i)
        {
            values[i] = i * 31;
            list.AddParameterInt(i, "parameter" + std::to_string(i), "", &values[i], nullptr);
        }
    }
};

void BM_WriteConfigOf1000Parameters(benchmark::State& state)
{
    const TemporaryStore store;
    LargeList large;
    for (auto _ : state)
        Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Bench", &large.list);
}
BENCHMARK(BM_WriteConfigOf1000Parameters)->Unit(benchmark::kMillisecond);

void BM_WriteConfigOf1000Parameters_Baseline(benchmark::State& state)
{
    namespace Registry = Platform::Registry;
    const TemporaryStore store;
    LargeList large;
    for (auto _ : state)
    {
        for (unsigned int i = 0; i < large.list.GetNumParameters(); ++i)
        {
            Parameter* parameter = large.list.GetParameter(static_cast<int>(i));
            std::string text;
            parameter->GetDisplayValue(text);
            HKEY key = nullptr;
            Registry::CreateKey(HKEY_CURRENT_USER, "Software\\Bench\\Large", Registry::AccessAll, &key, nullptr);
            Registry::SetValue(key, parameter->GetName(), Registry::TypeSz,
                               reinterpret_cast<const unsigned char*>(text.c_str()),
                               static_cast<std::uint32_t>(text.size() + 1));
            Registry::CloseKey(key);
        }
    }
}
BENCHMARK(BM_WriteConfigOf1000Parameters_Baseline)->Unit(benchmark::kMillisecond);

void BM_ReadConfigOf1000Parameters(benchmark::State& state)
{
    const TemporaryStore store;
    LargeList large;
    Detection::RegConfigWriter().WriteConfig(HKEY_CURRENT_USER, "Software\\Bench", &large.list);
    for (auto _ : state)
        Detection::RegConfigReader().ReadConfig(HKEY_CURRENT_USER, "Software\\Bench", &large.list);
}
BENCHMARK(BM_ReadConfigOf1000Parameters)->Unit(benchmark::kMillisecond);

}  // namespace
