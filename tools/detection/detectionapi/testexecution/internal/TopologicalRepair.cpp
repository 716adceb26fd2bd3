#include "detectionapi/testexecution/internal/TopologicalRepair.h"

#include <functional>
#include <queue>

namespace Detection
{
namespace TestOrder
{
namespace
{
constexpr std::size_t NotInOrder = static_cast<std::size_t>(-1);
}

std::vector<std::size_t> RepairOrder(const std::vector<std::size_t>& order,
                                     const std::vector<std::vector<std::size_t>>& dependencies)
{
    const std::size_t nodeCount = dependencies.size();
    std::vector<std::size_t> rank(nodeCount, NotInOrder);
    for (std::size_t position = 0; position < order.size(); ++position)
        rank[order[position]] = position;

    // By rank: how many dependencies inside order are still to run, and who waits on each.
    std::vector<std::size_t> waitingFor(order.size(), 0);
    std::vector<std::vector<std::size_t>> waiters(order.size());
    for (std::size_t position = 0; position < order.size(); ++position)
    {
        for (const std::size_t dependency : dependencies[order[position]])
        {
            if (dependency >= nodeCount || rank[dependency] == NotInOrder)
                continue;
            ++waitingFor[position];
            waiters[rank[dependency]].push_back(position);
        }
    }

    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<std::size_t>> ready;
    for (std::size_t position = 0; position < order.size(); ++position)
    {
        if (waitingFor[position] == 0)
            ready.push(position);
    }

    std::vector<std::size_t> repaired;
    repaired.reserve(order.size());
    std::vector<bool> emitted(order.size(), false);
    while (!ready.empty())
    {
        const std::size_t position = ready.top();
        ready.pop();
        repaired.push_back(order[position]);
        emitted[position] = true;
        for (const std::size_t waiter : waiters[position])
        {
            if (--waitingFor[waiter] == 0)
                ready.push(waiter);
        }
    }
    for (std::size_t position = 0; position < order.size(); ++position)
    {
        if (!emitted[position])
            repaired.push_back(order[position]);
    }
    return repaired;
}
}  // namespace TestOrder
}  // namespace Detection
