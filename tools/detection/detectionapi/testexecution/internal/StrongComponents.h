#pragma once

#include <cstddef>
#include <vector>

namespace Detection
{
namespace TestOrder
{
/// The strongly connected component of every node of the graph whose edges[n] lists the nodes
/// that node n leads to. Two nodes get the same number exactly when each can be reached from the
/// other. Targets that are not nodes of the graph (at or past edges.size()) are dead ends. One
/// pass over the graph, without recursion, so long chains cannot exhaust the stack.
std::vector<std::size_t> FindStrongComponents(const std::vector<std::vector<std::size_t>>& edges);
}  // namespace TestOrder
}  // namespace Detection
