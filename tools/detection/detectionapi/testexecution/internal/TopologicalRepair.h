#pragma once

#include <cstddef>
#include <vector>

namespace Detection
{
namespace TestOrder
{
/// A run order that keeps order wherever order already lets every node run after the nodes it
/// depends on, and otherwise changes it as little as the dependencies demand: of the nodes whose
/// dependencies have all been emitted, the one earliest in order comes next (a stable topological
/// order with order as its priority).
///
/// order holds distinct node numbers below dependencies.size(); dependencies[n] lists the nodes
/// that node n depends on. Dependencies on nodes outside order (already run, or not nodes at all)
/// count as met. Nodes caught in a cycle, which the callers have refused beforehand, keep their
/// relative order at the end rather than being lost.
std::vector<std::size_t> RepairOrder(const std::vector<std::size_t>& order,
                                     const std::vector<std::vector<std::size_t>>& dependencies);
}  // namespace TestOrder
}  // namespace Detection
