#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>

// Collects what goes to the debugger until Finish. OutputDebugStringA raises a printing
// exception, which a vectored handler sees first, with or without a debugger attached; the
// handler passes it on, so the system's own handling goes on as usual.
class DebugCapture
{
public:
    DebugCapture()
    {
        Captured().clear();
        m_Handler = AddVectoredExceptionHandler(1, &Record);
    }
    ~DebugCapture()
    {
        if (!m_Finished)
            Finish();
    }
    std::string Finish()
    {
        m_Finished = true;
        if (m_Handler != nullptr)
            RemoveVectoredExceptionHandler(m_Handler);
        m_Handler = nullptr;
        return Captured();
    }

private:
    static std::string& Captured()
    {
        static std::string text;
        return text;
    }
    static LONG CALLBACK Record(EXCEPTION_POINTERS* pointers)
    {
        const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
        // The parameters are the text's length with its terminator, and the text.
        if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
        {
            const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
            const std::size_t size = static_cast<std::size_t>(record->ExceptionInformation[0]);
            Captured().append(text, size > 0 ? strnlen(text, size) : 0);
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }

    void* m_Handler = nullptr;
    bool m_Finished = false;
};
#else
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
#endif
