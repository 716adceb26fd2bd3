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
    // What the walk knows of each node, side by side: an edge to a node already met costs one
    // cache line, not one per array. A node met but without a component yet is on the stack.
    struct Visit
    {
        Node order = Unvisited;      // when the walk first met it
        Node lowest = 0;             // earliest node on the stack it reaches
        Node component = Unvisited;  // its component, once its component is complete
    };
    std::vector<Visit> visits(count);
    std::vector<Node> stack;
    std::vector<Frame> frames;
    Node visitCount = 0;
    Node componentCount = 0;

    const auto enter = [&](Node node) {
        visits[node].order = visits[node].lowest = visitCount++;
        stack.push_back(node);
        frames.push_back(Frame{node, 0});
    };

    for (Node root = 0; root < count; ++root)
    {
        if (visits[root].order != Unvisited)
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
                const Visit& met = visits[target];
                if (met.order == Unvisited)
                    enter(target);
                else if (met.component == Unvisited)
                    visits[node].lowest = std::min(visits[node].lowest, met.order);
                continue;
            }

            frames.pop_back();
            if (!frames.empty())
            {
                const Node parent = frames.back().node;
                visits[parent].lowest = std::min(visits[parent].lowest, visits[node].lowest);
            }
            if (visits[node].lowest != visits[node].order)
                continue;
            // node is the first of its component that the walk met: the component is everything
            // above it on the stack.
            Node member;
            do
            {
                member = stack.back();
                stack.pop_back();
                visits[member].component = componentCount;
            } while (member != node);
            ++componentCount;
        }
    }
    std::vector<Node> components(count);
    for (std::size_t node = 0; node < count; ++node)
        components[node] = visits[node].component;
    return components;
}
}  // namespace TestExecutionInternal
}  // namespace Detection
