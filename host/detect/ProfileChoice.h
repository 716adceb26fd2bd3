#pragma once

#include <string>
#include <vector>

namespace DetectHost
{
/// The folder of the shipped profiles: share/detectionapi/profiles beside the program's bin/.
std::string ShippedProfileDirectory();

/// The names of the shipped profiles, sorted.
std::vector<std::string> ShippedProfiles();

/// The file --profile names: a file that exists at given, else the shipped profile of that name.
/// Empty, with the reason in error, when it names neither.
std::string ResolveProfile(const std::string& given, std::string& error);

/// The closest of candidates to word (letters compared without case, then by edits), or empty
/// when none is close.
std::string ClosestMatch(const std::string& word, const std::vector<std::string>& candidates);
}  // namespace DetectHost
