#include "Progress.h"

#include "Localized.h"

namespace DetectHost
{
void ProgressLine::OnTestCompleted(Detection::TestManager* manager)
{
    if (manager == nullptr)
        return;
    const std::string text = Localized("ProgressTests", {{"done", std::to_string(manager->GetNumTestCompleted())},
                                                         {"total", std::to_string(manager->GetNumTests())}});
    // Carriage return and erase to the line's end: the line is rewritten where it stands.
    std::fprintf(m_Terminal, "\r%s\x1b[K", text.c_str());
    std::fflush(m_Terminal);
    m_Shown = true;
}

void ProgressLine::Clear()
{
    if (!m_Shown)
        return;
    std::fputs("\r\x1b[K", m_Terminal);
    std::fflush(m_Terminal);
    m_Shown = false;
}
}  // namespace DetectHost
