#pragma once

#include <string>
#include <vector>

// The instruction-set feature names the system test module reports per processor family (one
// cpu.feature.<name> result each), shared with the system interpreter, which accepts only these
// names in its feature thresholds.
namespace SystemKeys
{
/// The names for "x86" or "arm", in the order they are stored; empty for another family.
inline const std::vector<std::string>& CpuFeatureNames(const std::string& family)
{
    static const std::vector<std::string> x86 = {"mmx",  "sse",  "sse2", "sse3", "ssse3", "sse4_1", "sse4_2",
                                                 "popcnt", "aes", "pclmulqdq", "avx", "f16c", "fma", "bmi1",
                                                 "bmi2", "avx2", "avx512f", "avx512bw", "avx512vl", "sha"};
    static const std::vector<std::string> arm = {"vfp", "neon", "aes", "pmull", "sha1", "sha2", "crc32",
                                                 "atomics", "fphp", "asimdhp", "dotprod", "sve", "sve2"};
    static const std::vector<std::string> none;
    if (family == "x86")
        return x86;
    if (family == "arm")
        return arm;
    return none;
}
}  // namespace SystemKeys
