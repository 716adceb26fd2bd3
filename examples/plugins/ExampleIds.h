#pragma once

// The identities of the example plug-ins. Identities below 0x10000 belong to the detectionapi
// project (its shipped plug-ins use 7000 to 7999); a plug-in of your own takes a value of its own
// above that, fixed once and never reused for another test or interpreter.
namespace ExampleIds
{
constexpr unsigned int ProbeTest = 0x00E10001;
constexpr unsigned int JudgeInterpreter = 0x00E10101;
}  // namespace ExampleIds
