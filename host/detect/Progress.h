#pragma once

#include "detectionapi/testexecution/TestManager.h"

#include <cstdio>

namespace DetectHost
{
/// A line on a terminal that counts the finished tests while they run ("Running tests 3/5"),
/// rewritten in place and cleared when the run is over.
class ProgressLine : public Detection::TestManager::TestObserver
{
public:
    explicit ProgressLine(std::FILE* terminal) : m_Terminal(terminal) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { Clear(); }

    void OnTestCompleted(Detection::TestManager* manager) override;
    /// Removes the line, once the run is over.
    void Clear();

private:
    std::FILE* m_Terminal;
    bool m_Shown = false;
};
}  // namespace DetectHost
