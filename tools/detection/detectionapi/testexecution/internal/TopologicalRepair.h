#pragma once

#include "detectionapi/testexecution/internal/Adjacency.h"

#include <vector>

namespace Detection
{
namespace TestExecutionInternal
{
/// A run order that keeps order wherever order already lets every node run after the nodes it
/// depends on, and otherwise changes it as little as the dependencies demand: of the nodes whose
/// dependencies have all been emitted, the one earliest in order comes next (a stable topological
/// order with order as its priority).
///
/// order holds distinct node numbers below dependencies.GetCount(); the edges of node n lead to
/// the nodes it depends on. Dependencies on nodes outside order (already run, or not nodes at all)
/// count as met. Nodes caught in a cycle keep their relative order at the end rather than being
/// lost; complete, when given, tells whether there were none (the order is then valid).
std::vector<Node> RepairOrder(const std::vector<Node>& order, const Adjacency& dependencies,
                              bool* complete = nullptr);
}  // namespace TestExecutionInternal
}  // namespace Detection
