#pragma once

#include "detectionapi/log/ILogOutput.h"

#include <ctime>
#include <string>
#include <vector>

// Remembers every message it is given, and appends its own name to a shared journal so that
// tests can see the order in which several outputs were called.
class RecordingOutput : public Log::ILogOutput
{
public:
    struct Message
    {
        int level;
        std::string source;
        const std::time_t* time;
        std::string text;
    };

    explicit RecordingOutput(std::string name = "", std::vector<std::string>* journal = nullptr)
        : m_Name(std::move(name)), m_Journal(journal)
    {
    }

    void Write(int level, const char* source, const std::time_t* time, const char* text) override
    {
        messages.push_back({level, source, time, text});
        if (m_Journal != nullptr)
            m_Journal->push_back(m_Name);
    }

    std::vector<Message> messages;

private:
    std::string m_Name;
    std::vector<std::string>* m_Journal;
};
