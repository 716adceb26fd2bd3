/*
 * Turns the declared dependencies of registered tests into a graph whose nodes are registration
 * positions. The constructor first copies all identities, then resolves them through a temporary
 * IdIndex. Cycle questions use only the resulting edges and share one cached component list.
 */
#include "detectionapi/testexecution/internal/TestGraph.h"

#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/testexecution/internal/IdIndex.h"
#include "detectionapi/testexecution/internal/StrongComponents.h"

#include <utility>

namespace Detection
{
namespace TestExecutionInternal
{
TestGraph::TestGraph(std::vector<ITestDescriptor*> tests) : m_Tests(std::move(tests))
{
    // The descriptors live wherever their modules put them; they are read in one pass, into
    // arrays of this graph's own.
    const std::size_t count = m_Tests.size();
    m_Ids.reserve(count);
    std::vector<std::size_t> ends;  // where each test's declared identities end
    ends.reserve(count);
    for (std::size_t test = 0; test < count; ++test)
    {
        m_Ids.push_back(m_Tests[test]->GetPluginID().GetValue());
        for (const PluginDependency& dependency : m_Tests[test]->GetPluginDependencies())
            m_DependencyIds.push_back(dependency.GetPluginID().GetValue());
        // Tests declaring 2, 0 and 1 identities give ends 2, 2, 3.
        ends.push_back(m_DependencyIds.size());
    }

    // Built only after the full pass, because a test may depend on one registered later.
    const IdIndex positions(m_Ids);
    m_Targets.Reserve(count, m_DependencyIds.size());
    for (std::size_t test = 0, i = 0; test < count; ++test)
    {
        m_Targets.AddNode();
        for (; i != ends[test]; ++i)
        {
            const std::size_t found = positions.Find(m_DependencyIds[i]);
            // An unresolved identity still gets an edge, keeping edge i aligned with
            // m_DependencyIds[i] for DependsDirectlyOn.
            m_Targets.AddEdge(found == IdIndex::NotFound ? MissingTest : static_cast<Node>(found));
        }
    }
}

bool TestGraph::LeadsBack(Node test, Node target) const
{
    if (m_Components.size() != m_Tests.size())
        m_Components = FindStrongComponents(m_Targets);
    // Equal numbers mean each reaches the other; a one-way path gives false.
    return m_Components[test] == m_Components[target];
}
}  // namespace TestExecutionInternal
}  // namespace Detection
