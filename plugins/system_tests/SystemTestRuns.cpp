#include "SystemTestRuns.h"

#include "CpuFeatures.h"
#include "ResultStore.h"
#include "SystemResultKeys.h"

#include "detectionapi/resultdatabase/IResultDatabase.h"

namespace SystemTests
{
void RunOsTest(Detection::IResultDatabase* database)
{
    StoreOs(*database, MeasureOs());
}

void RunCpuTest(Detection::IResultDatabase* database)
{
    std::string family;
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
    if (const std::optional<std::string> home = HomeDirectory())
        StoreStorage(*database, SystemKeys::StorageHome, MeasureStorage(*home));
    if (const std::optional<std::string> working = WorkingDirectory())
        StoreStorage(*database, SystemKeys::StorageWorking, MeasureStorage(*working));
}

void RunDisplayTest(Detection::IResultDatabase* database)
{
    StoreDisplays(*database, MeasureDisplays());
}
}  // namespace SystemTests
