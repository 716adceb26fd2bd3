#pragma once

#include <string>

namespace DetectHost
{
/// What the exception being handled says: the message of a library error, the what() of a
/// standard exception, or "unknown exception" for anything else (a plug-in may throw any type;
/// the library passes it on). Call it only inside a catch block.
std::string CurrentExceptionText();
}  // namespace DetectHost
