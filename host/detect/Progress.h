#pragma once

#include "detectionapi/testexecution/TestManager.h"

#include <cstdio>

namespace DetectHost
{
/// A line on a terminal that counts the finished tests while they run ("Running tests 3/5"),
/// rewritten in place and cleared when the run is over. On a terminal that takes no escape
/// sequences (TERM=dumb) the line is rewritten with a carriage return and blanks only.
class ProgressLine : public Detection::TestManager::TestObserver
{
public:
    ProgressLine(std::FILE* terminal, bool escapes) : m_Terminal(terminal), m_Escapes(escapes) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { Clear(); }

    void OnTestCompleted(Detection::TestManager* manager) override;
    /// Removes the line, once the run is over.
    void Clear();

private:
    std::FILE* m_Terminal;
    bool m_Escapes;
    std::size_t m_Shown = 0;  ///< bytes of the line on the terminal, 0 when none
};
}  // namespace DetectHost
