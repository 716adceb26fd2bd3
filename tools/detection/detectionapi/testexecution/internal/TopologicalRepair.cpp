#include "detectionapi/testexecution/internal/TopologicalRepair.h"

#include "detectionapi/testexecution/internal/ReadySet.h"

namespace Detection
{
namespace TestExecutionInternal
{
namespace
{
constexpr Node NotInOrder = static_cast<Node>(-1);
// The waiting count of an emitted rank: emitted ranks are skipped by the scan like waiting ones,
// and nothing can wait on a rank already emitted, so the count is never decremented from it.
constexpr std::uint32_t Emitted = static_cast<std::uint32_t>(-1);

inline void PrefetchForRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}
}

std::vector<Node> RepairOrder(const std::vector<Node>& order, const Adjacency& dependencies, bool* complete)
{
    const std::size_t nodeCount = dependencies.GetCount();
    const std::size_t count = order.size();
    std::vector<Node> rank(nodeCount, NotInOrder);
    for (std::size_t position = 0; position < count; ++position)
        rank[order[position]] = static_cast<Node>(position);

    // By rank, side by side so that emitting a rank touches one cache line: how many of its
    // dependencies inside order are still to run, and where its waiters begin (the waiters of
    // rank r are waiters[state[r].firstWaiter] up to waiters[state[r + 1].firstWaiter]).
    struct RankState
    {
        std::uint32_t waitingFor = 0;
        std::uint32_t firstWaiter = 0;
    };
    std::vector<RankState> state(count + 1);
    // The dependencies inside order, as ranks, rank after rank: looked up once, read twice.
    std::vector<Node> edgeRanks;
    edgeRanks.reserve(nodeCount == 0 ? 0 : dependencies.StartOf(nodeCount));
    for (std::size_t position = 0; position < count; ++position)
    {
        for (const Node* d = dependencies.Begin(order[position]); d != dependencies.End(order[position]); ++d)
        {
            const Node dependency = *d < nodeCount ? rank[*d] : NotInOrder;
            if (dependency == NotInOrder)
                continue;
            edgeRanks.push_back(dependency);
            ++state[position].waitingFor;
            ++state[dependency + 1].firstWaiter;
        }
    }
    for (std::size_t position = 0; position < count; ++position)
        state[position + 1].firstWaiter += state[position].firstWaiter;
    std::vector<Node> waiters(edgeRanks.size());
    {
        std::vector<std::uint32_t> filled(count);
        for (std::size_t position = 0; position < count; ++position)
            filled[position] = state[position].firstWaiter;
        const Node* edge = edgeRanks.data();
        for (std::size_t position = 0; position < count; ++position)
        {
            for (const Node* end = edge + state[position].waitingFor; edge != end; ++edge)
                waiters[filled[*edge]++] = static_cast<Node>(position);
        }
    }

    std::vector<Node> repaired;
    repaired.reserve(count);
    std::size_t scan = 0;  // everything before it has been emitted or is still waiting
    // Ready ranks behind the scan. The scan itself hands out ready ranks in ascending order, so
    // this set only ever holds ranks below it, which therefore come first. Where order is valid
    // it stays empty and the repair costs linear time.
    ReadySet ready(count);
    for (;;)
    {
        while (scan < count && state[scan].waitingFor != 0)
            ++scan;
        std::size_t next;
        if (!ready.IsEmpty())
        {
            next = ready.Smallest();
            ready.Erase(next);
        }
        else if (scan < count)
        {
            next = scan;
        }
        else
        {
            break;
        }
        repaired.push_back(order[next]);
        state[next].waitingFor = Emitted;
        for (std::uint32_t w = state[next].firstWaiter; w != state[next + 1].firstWaiter; ++w)
        {
            const Node waiter = waiters[w];
            if (--state[waiter].waitingFor == 0 && waiter < scan)
            {
                ready.Insert(waiter);
                // Often the very next to be emitted: start fetching what emitting it reads (a
                // pointer, not an element: a rank without waiters may point one past the end).
                PrefetchForRead(waiters.data() + state[waiter].firstWaiter);
            }
        }
    }
    if (complete != nullptr)
        *complete = repaired.size() == count;
    for (std::size_t position = 0; position < count && repaired.size() < count; ++position)
    {
        if (state[position].waitingFor != Emitted)
            repaired.push_back(order[position]);
    }
    return repaired;
}
}  // namespace TestExecutionInternal
}  // namespace Detection
