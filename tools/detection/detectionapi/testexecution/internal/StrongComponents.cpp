#include "detectionapi/testexecution/internal/StrongComponents.h"

#include <algorithm>

namespace Detection
{
namespace TestExecutionInternal
{
namespace
{
constexpr Node Unvisited = static_cast<Node>(-1);

// A node of the depth-first walk and the next of its edges to follow.
struct Frame
{
    Node node;
    std::uint32_t nextEdge;
};
}  // namespace

std::vector<Node> FindStrongComponents(const Adjacency& edges)
{
    const std::size_t count = edges.GetCount();
    std::vector<Node> order(count, Unvisited);  // when the walk first met each node
    std::vector<Node> lowest(count, 0);         // earliest node on the stack it reaches
    std::vector<bool> onStack(count, false);
    std::vector<Node> components(count, Unvisited);
    std::vector<Node> stack;
    std::vector<Frame> frames;
    Node visits = 0;
    Node componentCount = 0;

    const auto enter = [&](Node node) {
        order[node] = lowest[node] = visits++;
        stack.push_back(node);
        onStack[node] = true;
        frames.push_back(Frame{node, 0});
    };

    for (Node root = 0; root < count; ++root)
    {
        if (order[root] != Unvisited)
            continue;
        enter(root);
        while (!frames.empty())
        {
            const Node node = frames.back().node;
            const Node* const next = edges.Begin(node) + frames.back().nextEdge;
            if (next != edges.End(node))
            {
                ++frames.back().nextEdge;
                const Node target = *next;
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
                const Node parent = frames.back().node;
                lowest[parent] = std::min(lowest[parent], lowest[node]);
            }
            if (lowest[node] != order[node])
                continue;
            // node is the first of its component that the walk met: the component is everything
            // above it on the stack.
            Node member;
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
}  // namespace TestExecutionInternal
}  // namespace Detection
