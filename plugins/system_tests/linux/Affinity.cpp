/*
 * Asks the kernel for the affinity mask (pid 0 is the calling thread) and turns its set bits into
 * a list of processor numbers.
 */
#include "Affinity.h"

#include <sched.h>

#include <cerrno>
#include <memory>

namespace SystemTests::Linux
{
namespace
{
// Memory from CPU_ALLOC has to go back through CPU_FREE, which the default deleter of unique_ptr
// would not call.
struct CpuSetFree
{
    void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};
}  // namespace

std::optional<std::vector<unsigned int>> ProcessAffinity()
{
    // The kernel refuses a mask smaller than its own processor count: grow until it fits.
    for (int count = 1024; count <= (1 << 20); count *= 2)
    {
        const std::unique_ptr<cpu_set_t, CpuSetFree> set(CPU_ALLOC(count));
        if (!set)
            return std::nullopt;
        const std::size_t size = CPU_ALLOC_SIZE(count);
        CPU_ZERO_S(size, set.get());
        if (sched_getaffinity(0, size, set.get()) != 0)
        {
            // EINVAL is taken as a mask that is too small: after 1024 bits come 2048, and so on up
            // to 1048576. Other errors would not change with the size, so they end the search.
            if (errno == EINVAL)
                continue;
            return std::nullopt;
        }
        std::vector<unsigned int> cpus;
        for (int cpu = 0; cpu < count; ++cpu)
            if (CPU_ISSET_S(static_cast<std::size_t>(cpu), size, set.get()))
                cpus.push_back(static_cast<unsigned int>(cpu));
        return cpus;
    }
    return std::nullopt;
}
}  // namespace SystemTests::Linux
