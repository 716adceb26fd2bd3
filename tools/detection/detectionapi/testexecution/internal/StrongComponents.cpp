#include "detectionapi/testexecution/internal/StrongComponents.h"

#include <algorithm>

namespace Detection
{
namespace TestOrder
{
namespace
{
constexpr std::size_t Unvisited = static_cast<std::size_t>(-1);

// A node of the depth-first walk and the next of its edges to follow.
struct Frame
{
    std::size_t node;
    std::size_t nextEdge;
};
}  // namespace

std::vector<std::size_t> FindStrongComponents(const std::vector<std::vector<std::size_t>>& edges)
{
    const std::size_t count = edges.size();
    std::vector<std::size_t> order(count, Unvisited);  // when the walk first met each node
    std::vector<std::size_t> lowest(count, 0);         // earliest node on the stack it reaches
    std::vector<bool> onStack(count, false);
    std::vector<std::size_t> components(count, Unvisited);
    std::vector<std::size_t> stack;
    std::vector<Frame> frames;
    std::size_t visits = 0;
    std::size_t componentCount = 0;

    const auto enter = [&](std::size_t node) {
        order[node] = lowest[node] = visits++;
        stack.push_back(node);
        onStack[node] = true;
        frames.push_back(Frame{node, 0});
    };

    for (std::size_t root = 0; root < count; ++root)
    {
        if (order[root] != Unvisited)
            continue;
        enter(root);
        while (!frames.empty())
        {
            const std::size_t node = frames.back().node;
            if (frames.back().nextEdge < edges[node].size())
            {
                const std::size_t target = edges[node][frames.back().nextEdge++];
                if (target >= count)
                    continue;
                if (order[target] == Unvisited)
                    enter(target);
                else if (onStack[target])
                    lowest[node] = std::min(lowest[node], order[target]);
                continue;
            }

            frames.pop_back();
            if (!frames.empty())
            {
                const std::size_t parent = frames.back().node;
                lowest[parent] = std::min(lowest[parent], lowest[node]);
            }
            if (lowest[node] != order[node])
                continue;
            // node is the first of its component that the walk met: the component is everything
            // above it on the stack.
            std::size_t member;
            do
            {
                member = stack.back();
                stack.pop_back();
                onStack[member] = false;
                components[member] = componentCount;
            } while (member != node);
            ++componentCount;
        }
    }
    return components;
}
}  // namespace TestOrder
}  // namespace Detection
