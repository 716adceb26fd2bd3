#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Switches the manager's diagnostics on and collects what they write until Finish.
class DebugCapture
{
public:
    DebugCapture()
    {
        setenv("DETECTIONAPI_DEBUG", "1", 1);
        testing::internal::CaptureStderr();
    }
    ~DebugCapture()
    {
        if (!m_Finished)
            Finish();
    }
    std::string Finish()
    {
        m_Finished = true;
        unsetenv("DETECTIONAPI_DEBUG");
        return testing::internal::GetCapturedStderr();
    }

private:
    bool m_Finished = false;
};
