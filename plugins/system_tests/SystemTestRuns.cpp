/*
 * Each run measures one concern and hands the result, with the database, to the matching Store
 * function. The processor run also reads an earlier result back, so it has to come after the
 * operating system run. The pointer is dereferenced without a check: callers must not pass null.
 */
#include "SystemTestRuns.h"

#include "CpuFeatures.h"
#include "ResultStore.h"
#include "SystemResultKeys.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

#include <string>
#include <utility>

namespace SystemTests
{
void RunOsTest(Detection::IResultDatabase* database)
{
    StoreOs(*database, MeasureOs());
}

void RunCpuTest(Detection::IResultDatabase* database)
{
    std::string family;
    // Entry 0 is asked for only when the count shows there is one; otherwise family stays empty.
    if (database->GetCount(SystemKeys::OsArchitecture) > 0)
        family = ArchitectureFamily(database->GetString(SystemKeys::OsArchitecture, 0));
    StoreCpu(*database, MeasureCpu(), family);
}

void RunMemoryTest(Detection::IResultDatabase* database)
{
    StoreMemory(*database, MeasureMemory());
}

void RunStorageTest(Detection::IResultDatabase* database)
{
    for (const auto& place : {std::make_pair(SystemKeys::StorageHome, &HomeDirectory),
                              std::make_pair(SystemKeys::StorageWorking, &WorkingDirectory)})
    {
        // Declared inside the loop, so the reason for one directory cannot carry over to the next.
        std::string whyMissing;
        if (const std::optional<std::string> path = place.second(&whyMissing))
        {
            StoreStorage(*database, place.first, MeasureStorage(*path));
            continue;
        }
        StoreStorage(*database, place.first, std::nullopt, whyMissing);
    }
}

void RunDisplayTest(Detection::IResultDatabase* database)
{
    StoreDisplays(*database, MeasureDisplays());
}
}  // namespace SystemTests
