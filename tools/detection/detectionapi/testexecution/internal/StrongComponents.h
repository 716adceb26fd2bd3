#pragma once

#include "detectionapi/testexecution/internal/Adjacency.h"

#include <vector>

namespace Detection
{
namespace TestExecutionInternal
{
/// The strongly connected component of every node of the graph whose edges lead from a node to
/// the nodes it reaches directly. Two nodes get the same number exactly when each can be reached
/// from the other. Targets that are not nodes of the graph (at or past its count) are dead ends.
/// One pass over the graph, without recursion, so long chains cannot exhaust the stack.
std::vector<Node> FindStrongComponents(const Adjacency& edges);
}  // namespace TestExecutionInternal
}  // namespace Detection
