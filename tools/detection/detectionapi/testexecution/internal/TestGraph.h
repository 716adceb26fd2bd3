#pragma once

#include "detectionapi/testexecution/internal/Adjacency.h"

#include <cstddef>
#include <vector>

namespace Detection
{
class ITestDescriptor;

namespace TestExecutionInternal
{
/// Marks a declared dependency that names no registered test.
constexpr Node MissingTest = static_cast<Node>(-1);

/// The registered tests of one loading, read once: their identities and what each declared
/// dependency resolves to, so that every later question (registered? cyclic? depends directly?)
/// is answered without walking the registrations again. The strongly connected components of the
/// whole graph are found at the first question about cycles: a loading whose order turns out
/// valid never needs them.
class TestGraph
{
public:
    /// Reads tests (in registration order), each descriptor once. Where two tests carry one
    /// identity, the first one stands for it.
    explicit TestGraph(std::vector<ITestDescriptor*> tests);

    std::size_t GetCount() const { return m_Tests.size(); }
    ITestDescriptor* GetTest(std::size_t test) const { return m_Tests[test]; }

    /// For each declared dependency of each test, in declaration order, the test it names, or
    /// MissingTest.
    const Adjacency& GetTargets() const { return m_Targets; }

    /// Whether test can be reached from the registered test target by following declared
    /// dependencies (true when they are the same test).
    bool LeadsBack(Node test, Node target) const;

    /// Whether one of dependent's declared dependencies names the identity of dependency.
    bool DependsDirectlyOn(Node dependent, Node dependency) const
    {
        // Declared dependencies are few: a scan of the test's own identities beats a search.
        const unsigned int id = m_Ids[dependency];
        for (std::size_t i = m_Targets.StartOf(dependent); i != m_Targets.EndOf(dependent); ++i)
        {
            if (m_DependencyIds[i] == id)
                return true;
        }
        return false;
    }

private:
    std::vector<ITestDescriptor*> m_Tests;
    std::vector<unsigned int> m_Ids;
    Adjacency m_Targets;
    std::vector<unsigned int> m_DependencyIds;  // the declared identities, placed as in m_Targets
    mutable std::vector<Node> m_Components;  // empty until the first LeadsBack
};
}  // namespace TestExecutionInternal
}  // namespace Detection
