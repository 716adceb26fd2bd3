#pragma once

#include <optional>
#include <vector>

namespace SystemTests::Linux
{
/// The processors this process may be scheduled on (sched_getaffinity), ascending; nothing when
/// the call fails. It describes the live machine, so a recorded one is never asked.
std::optional<std::vector<unsigned int>> ProcessAffinity();
}  // namespace SystemTests::Linux
