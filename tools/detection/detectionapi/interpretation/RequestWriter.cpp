/*
 * Checks a request name and files its value in the result database under the "request." prefix; a
 * refused call leaves the database untouched.
 */
#include "detectionapi/interpretation/RequestWriter.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace Detection
{
namespace
{
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Parts joined by single dots, none empty: a request cannot name a key outside "request.".
bool IsRequestName(const char* name)
{
    bool partStarted = false;
    for (const char* at = name; *at != '\0'; ++at)
    {
        if (*at == '.')
        {
            if (!partStarted)
                return false;
            partStarted = false;
        }
        else if (IsNameCharacter(*at))
            partStarted = true;
        else
            return false;
    }
    // Still false for an empty name or a trailing dot: "a.b" ends true, while in "a." the dot
    // clears the flag and nothing sets it again.
    return partStarted;
}
}  // namespace

RequestWriter::RequestWriter(IResultDatabase& database) : m_Database(database) {}

bool RequestWriter::Write(const char* name, const char* value)
{
    // The null test has to come first, because IsRequestName reads through name at once.
    if (name == nullptr || value == nullptr || !IsRequestName(name))
        return false;
    m_Database.SetString("request.%s", value, name);
    return true;
}
}  // namespace Detection
