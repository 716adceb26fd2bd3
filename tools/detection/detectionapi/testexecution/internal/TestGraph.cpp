#include "detectionapi/testexecution/internal/TestGraph.h"

#include "detectionapi/pluginmanager/ITestDescriptor.h"
#include "detectionapi/pluginmanager/PluginDependency.h"
#include "detectionapi/testexecution/internal/StrongComponents.h"

#include <algorithm>
#include <utility>

namespace Detection
{
namespace TestOrder
{
TestGraph::TestGraph(std::vector<ITestDescriptor*> tests) : m_Tests(std::move(tests))
{
    const std::size_t count = m_Tests.size();
    std::unordered_map<unsigned int, std::size_t> positions;
    positions.reserve(count);
    m_Ids.reserve(count);
    for (std::size_t test = 0; test < count; ++test)
    {
        m_Ids.push_back(m_Tests[test]->GetPluginID().GetValue());
        positions.emplace(m_Ids.back(), test);
    }

    m_Targets.resize(count);
    m_DependencyIds.resize(count);
    for (std::size_t test = 0; test < count; ++test)
    {
        for (const PluginDependency& dependency : m_Tests[test]->GetPluginDependencies())
        {
            const unsigned int id = dependency.GetPluginID().GetValue();
            const auto found = positions.find(id);
            m_Targets[test].push_back(found == positions.end() ? MissingTest : found->second);
            m_DependencyIds[test].push_back(id);
        }
        std::sort(m_DependencyIds[test].begin(), m_DependencyIds[test].end());
    }
    m_Components = FindStrongComponents(m_Targets);
}

bool TestGraph::DependsDirectlyOn(std::size_t dependent, std::size_t dependency) const
{
    const std::vector<unsigned int>& ids = m_DependencyIds[dependent];
    return std::binary_search(ids.begin(), ids.end(), m_Ids[dependency]);
}
}  // namespace TestOrder
}  // namespace Detection
