/*
 * Turns the exception being handled into text by rethrowing it and catching it again by type, so
 * one function can serve different catch blocks.
 */
#include "Failure.h"

#include "TextFormat.h"
#include "platform/SystemText.h"

#include "detectionapi/core/Exception.h"

#include <exception>

namespace DetectHost
{
std::string CurrentExceptionText()
{
    try
    {
        throw;
    }
    catch (const Detection::Exception& failure)
    {
        return UnixLineEnds(SystemText::ToUtf8(failure.GetErrorMsg()));
    }
    catch (const std::exception& failure)
    {
        return failure.what();
    }
    catch (...)
    {
        return "unknown exception";
    }
}
}  // namespace DetectHost
