#pragma once

#include "support/TemporaryDirectory.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One run of a built program: its exit status and what it wrote to its two outputs.
struct HostRun
{
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs program with the arguments and the extra environment ("NAME=value" entries), from the
// current directory.
inline HostRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {})
{
    TemporaryDirectory scratch;
    const std::string errFile = (scratch.Path() / "stderr").string();
    std::string command;
    for (const std::string& assignment : environment)
        command += "export " + Quoted(assignment) + "; ";
    command += Quoted(program);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    command += " 2>" + Quoted(errFile);

    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    const int wait = pclose(pipe);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    run.err = ReadFile(errFile);
    return run;
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}
