#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Detection
{
namespace TestExecutionInternal
{
/// A node of the ordering graphs: the position of a test. 32 bits, half the size of a pointer, so
/// that the working arrays of a large loading stay small enough for the caches.
using Node = std::uint32_t;

/// The edges of a graph of nodes 0 to GetCount() - 1, all kept in one array (the edges of node
/// n are [Begin(n), End(n))), so that large graphs cost two allocations rather than one per node.
/// Nodes are added in order, each followed by its edges.
class Adjacency
{
public:
    /// Starts the next node; the edges added from now on are its own.
    void AddNode()
    {
        if (m_Starts.empty())
            m_Starts.push_back(0);
        m_Starts.push_back(m_Starts.back());
    }
    /// Adds an edge from the node added last to target.
    void AddEdge(Node target)
    {
        m_Targets.push_back(target);
        ++m_Starts.back();
    }
    void Reserve(std::size_t nodes, std::size_t edges)
    {
        m_Starts.reserve(nodes + 1);
        m_Targets.reserve(edges);
    }

    std::size_t GetCount() const { return m_Starts.empty() ? 0 : m_Starts.size() - 1; }
    /// Where the edges of node begin and end among all edges, for arrays kept beside them.
    std::size_t StartOf(std::size_t node) const { return m_Starts[node]; }
    std::size_t EndOf(std::size_t node) const { return m_Starts[node + 1]; }
    const Node* Begin(std::size_t node) const { return m_Targets.data() + m_Starts[node]; }
    const Node* End(std::size_t node) const { return m_Targets.data() + m_Starts[node + 1]; }

private:
    std::vector<std::uint32_t> m_Starts;  // where each node's edges begin; one more for the end
    std::vector<Node> m_Targets;          // every node's edges, node after node
};
}  // namespace TestExecutionInternal
}  // namespace Detection
