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
}

std::vector<Node> RepairOrder(const std::vector<Node>& order, const Adjacency& dependencies)
{
    const std::size_t nodeCount = dependencies.GetCount();
    const std::size_t count = order.size();
    std::vector<Node> rank(nodeCount, NotInOrder);
    for (std::size_t position = 0; position < count; ++position)
        rank[order[position]] = static_cast<Node>(position);
    const auto rankOf = [&](Node node) { return node < nodeCount ? rank[node] : NotInOrder; };

    // By rank: how many dependencies inside order are still to run, and who waits on each (the
    // waiters of rank r are waiters[firstWaiter[r]] up to waiters[firstWaiter[r + 1]]).
    std::vector<std::uint32_t> waitingFor(count, 0);
    std::vector<std::uint32_t> firstWaiter(count + 1, 0);
    for (std::size_t position = 0; position < count; ++position)
    {
        for (const Node* d = dependencies.Begin(order[position]); d != dependencies.End(order[position]); ++d)
        {
            const Node dependency = rankOf(*d);
            if (dependency == NotInOrder)
                continue;
            ++waitingFor[position];
            ++firstWaiter[dependency + 1];
        }
    }
    for (std::size_t position = 0; position < count; ++position)
        firstWaiter[position + 1] += firstWaiter[position];
    std::vector<Node> waiters(firstWaiter.back());
    {
        std::vector<std::uint32_t> filled(firstWaiter.begin(), firstWaiter.end() - 1);
        for (std::size_t position = 0; position < count; ++position)
        {
            for (const Node* d = dependencies.Begin(order[position]); d != dependencies.End(order[position]); ++d)
            {
                const Node dependency = rankOf(*d);
                if (dependency != NotInOrder)
                    waiters[filled[dependency]++] = static_cast<Node>(position);
            }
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
        while (scan < count && waitingFor[scan] != 0)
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
        waitingFor[next] = Emitted;
        for (std::uint32_t w = firstWaiter[next]; w != firstWaiter[next + 1]; ++w)
        {
            const Node waiter = waiters[w];
            if (--waitingFor[waiter] == 0 && waiter < scan)
                ready.Insert(waiter);
        }
    }
    for (std::size_t position = 0; position < count; ++position)
    {
        if (waitingFor[position] != Emitted)
            repaired.push_back(order[position]);
    }
    return repaired;
}
}  // namespace TestExecutionInternal
}  // namespace Detection
