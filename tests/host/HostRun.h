#pragma once

#include "support/RunProgram.h"
#include "support/TemporaryDirectory.h"

#include <cstdio>
#include <filesystem>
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

// Copies the parts (bin, lib, share) of the staged tree of host into tree, where the copied host
// finds the copied library and data, and the library the copied plug-ins, relative to
// themselves; returns the copied host.
inline std::string CopyStagedTree(const std::string& host, const std::filesystem::path& tree,
                                  const std::vector<std::string>& parts = {"bin", "lib", "share"})
{
    const std::filesystem::path stage = std::filesystem::path(host).parent_path().parent_path();
    for (const std::string& part : parts)
        std::filesystem::copy(stage / part, tree / part,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    return (tree / "bin" / std::filesystem::path(host).filename()).string();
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
