#pragma once

#include "support/RunProgram.h"
#include "support/TemporaryDirectory.h"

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
    ProcessSetup setup;
    setup.environment = environment;
    setup.collectErrors = true;
    const ProcessRun process = RunProcess(program, arguments, setup);
    HostRun run;
    run.status = process.exitStatus;
    run.out = process.out;
    run.err = process.err;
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
