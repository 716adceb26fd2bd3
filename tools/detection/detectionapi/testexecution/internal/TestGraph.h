#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Detection
{
class ITestDescriptor;

namespace TestOrder
{
/// Marks a declared dependency that names no registered test.
constexpr std::size_t MissingTest = static_cast<std::size_t>(-1);

/// The registered tests of one loading, read once: their identities, what each declared
/// dependency resolves to, and the strongly connected components of the whole graph, so that
/// every later question (registered? cyclic? depends directly?) is answered without walking the
/// registrations or the graph again.
class TestGraph
{
public:
    /// Reads tests (in registration order). Where two tests carry one identity, the first one
    /// stands for it.
    explicit TestGraph(std::vector<ITestDescriptor*> tests);

    std::size_t GetCount() const { return m_Tests.size(); }
    ITestDescriptor* GetTest(std::size_t test) const { return m_Tests[test]; }
    unsigned int GetId(std::size_t test) const { return m_Ids[test]; }

    /// For each declared dependency of test, in declaration order, the test it names, or
    /// MissingTest.
    const std::vector<std::size_t>& GetTargets(std::size_t test) const { return m_Targets[test]; }
    /// Every test's targets, indexed by test.
    const std::vector<std::vector<std::size_t>>& GetAllTargets() const { return m_Targets; }

    /// Whether test can be reached from the registered test target by following declared
    /// dependencies (true when they are the same test).
    bool LeadsBack(std::size_t test, std::size_t target) const
    {
        return m_Components[test] == m_Components[target];
    }
    /// Whether one of dependent's declared dependencies names the identity of dependency.
    bool DependsDirectlyOn(std::size_t dependent, std::size_t dependency) const;

private:
    std::vector<ITestDescriptor*> m_Tests;
    std::vector<unsigned int> m_Ids;
    std::vector<std::vector<std::size_t>> m_Targets;
    std::vector<std::vector<unsigned int>> m_DependencyIds;  // per test, sorted, for look-ups
    std::vector<std::size_t> m_Components;
};
}  // namespace TestOrder
}  // namespace Detection
