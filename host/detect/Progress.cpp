#include "Progress.h"

#include "Localized.h"

#include <algorithm>
#include <string>

namespace DetectHost
{
void ProgressLine::OnTestCompleted(Detection::TestManager* manager)
{
    if (manager == nullptr)
        return;
    const std::string text = Localized("ProgressTests", {{"done", std::to_string(manager->GetNumTestCompleted())},
                                                         {"total", std::to_string(manager->GetNumTests())}});
    // Carriage return and erase to the line's end: the line is rewritten where it stands. A
    // dumb terminal gets blanks over what a longer line before left.
    if (m_Escapes)
        std::fprintf(m_Terminal, "\r%s\x1b[K", text.c_str());
    else
        std::fprintf(m_Terminal, "\r%s%s", text.c_str(),
                     std::string(m_Shown > text.size() ? m_Shown - text.size() : 0, ' ').c_str());
    std::fflush(m_Terminal);
    // What the terminal's line holds now, blanks included (at least 1: a line is shown).
    m_Shown = std::max<std::size_t>({text.size(), m_Escapes ? 0 : m_Shown, 1});
}

void ProgressLine::Clear()
{
    if (m_Shown == 0)
        return;
    if (m_Escapes)
        std::fputs("\r\x1b[K", m_Terminal);
    else
        std::fprintf(m_Terminal, "\r%s\r", std::string(m_Shown, ' ').c_str());
    std::fflush(m_Terminal);
    m_Shown = 0;
}
}  // namespace DetectHost
