// A test that reads what the interpreters asked of it: every value of "request.echo", joined by
// ',' into "echo.seen" ("none" when nothing asked).
#include "FixtureModules.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <cstdint>
#include <string>

namespace
{
void Echo(Detection::IResultDatabase* database)
{
    std::string seen;
    const std::uint32_t count = database->GetCount("request.echo");
    for (std::uint32_t i = 0; i < count; ++i)
        seen += (seen.empty() ? "" : ",") + database->GetString("request.echo", i);
    database->SetString("echo.seen", seen.empty() ? "none" : seen.c_str());
}

Fixture::TestModule module("echo.tst", {{300, "EchoTest", 1, {}, Echo}});
}  // namespace

FIXTURE_ENTRY_POINT(module)
