#pragma once

#include "../log/RecordingOutput.h"
#include "FixtureTest.h"
#include "TestableManager.h"

#include "detectionapi/log/Logger.h"

#include <memory>
#include <string>
#include <vector>

using Strings = std::vector<std::string>;

// A manager with a recording logger and fixture tests registered directly. Tests named by one
// capital letter carry the letter's place in the alphabet as their identity (A=1, ..., Z=26).
class Scenario
{
public:
    explicit Scenario(bool withLogger = true)
    {
        logger.AddOutput(&output);
        if (withLogger)
            manager.SetLogger(&logger);
    }

    static unsigned int LetterId(char letter) { return static_cast<unsigned int>(letter - 'A' + 1); }

    // Registers a test; dependencies are declared in the order given.
    FixtureTest& Add(unsigned int id, const std::string& name, const std::vector<unsigned int>& dependencies = {})
    {
        tests.push_back(std::make_unique<FixtureTest>(id, name, &journal));
        FixtureTest& test = *tests.back();
        for (unsigned int dependency : dependencies)
            test.DependOn(dependency, Describe(dependency));
        manager.RegisterPlugin(&test);
        return test;
    }

    // Registers the test named by letter, depending on the tests named by the letters of needs.
    FixtureTest& Add(char letter, const std::string& needs = "")
    {
        std::vector<unsigned int> dependencies;
        for (char need : needs)
            dependencies.push_back(LetterId(need));
        return Add(LetterId(letter), std::string(1, letter), dependencies);
    }

    // Runs the run list and returns the names of the tests that ran, in order.
    Strings RunOrder()
    {
        const std::size_t start = journal.size();
        manager.RunTests(nullptr);
        Strings ran;
        for (std::size_t i = start; i < journal.size(); ++i)
        {
            const std::string& entry = journal[i];
            if (entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".Run") == 0)
                ran.push_back(entry.substr(0, entry.size() - 4));
        }
        return ran;
    }

    // The texts logged so far, each as "<level> <source>: <text>".
    Strings LogLines() const
    {
        Strings lines;
        for (const RecordingOutput::Message& message : output.messages)
            lines.push_back(std::to_string(message.level) + " " + message.source + ": " + message.text);
        return lines;
    }

    std::vector<std::unique_ptr<FixtureTest>> tests;  // declared first: they outlive the manager
    Journal journal;
    RecordingOutput output;
    Log::Logger logger;
    TestableManager manager;

private:
    std::string Describe(unsigned int id) const
    {
        return id >= 1 && id <= 26 ? std::string(1, static_cast<char>('A' + id - 1)) : std::to_string(id);
    }
};
