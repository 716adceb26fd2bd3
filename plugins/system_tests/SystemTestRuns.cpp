/*
 * Connects each test to its measurement: a Measure function asks the machine, and the matching
 * Store function writes the answer to the result database. The database is also an input, since
 * the processor test reads the stored architecture and the storage test reads a requested install
 * path.
 */
#include "SystemTestRuns.h"

#include "CpuFeatures.h"
#include "FormatKey.h"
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
    StoreVirtualMachine(*database, MeasureVirtualMachine());
}

void RunCpuTest(Detection::IResultDatabase* database)
{
    std::string family;
    // The value is read at index 0, so the count is checked first. With no stored architecture,
    // family stays empty and is passed on like that.
    if (database->GetCount(SystemKeys::OsArchitecture) > 0)
        family = ArchitectureFamily(database->GetString(SystemKeys::OsArchitecture, 0));
    StoreCpu(*database, MeasureCpu(), family);
    StoreVirtualization(*database, MeasureVirtualization());
}

void RunMemoryTest(Detection::IResultDatabase* database)
{
    StoreMemory(*database, MeasureMemory());
}

void RunStorageTest(Detection::IResultDatabase* database)
{
    // Declared before the first measurement and alive until the function returns, so it covers the
    // install folder and the partition style as well.
    const DiskSurvey survey;  // the mount table and the disks, read once for every path below
    for (const auto& place : {std::make_pair(SystemKeys::StorageHome, &HomeDirectory),
                              std::make_pair(SystemKeys::StorageWorking, &WorkingDirectory)})
    {
        std::string whyMissing;
        if (const std::optional<std::string> path = place.second(&whyMissing))
        {
            StoreStorage(*database, place.first,
                         MeasureStorage(*path, SystemKeys::FormatKey(SystemKeys::StorageKindFormat, place.first)));
            continue;
        }
        // A place without a path still reaches StoreStorage, with no measurement and the reason
        // the lookup gave.
        StoreStorage(*database, place.first, std::nullopt, whyMissing);
    }
    // Where an interpreter asked for it, the folder the program will be installed to, which an
    // installer may still have to make.
    if (database->GetCount(SystemKeys::RequestInstallPath) > 0)
    {
        // An empty request stores nothing. Otherwise the final true allows a missing folder:
        // /opt/app is measured at /opt when only /opt exists.
        const std::string path = database->GetString(SystemKeys::RequestInstallPath, 0);
        if (!path.empty())
            StoreStorage(*database, SystemKeys::StorageInstall,
                         MeasureStorage(path, SystemKeys::FormatKey(SystemKeys::StorageKindFormat, SystemKeys::StorageInstall),
                                        true));
    }
    std::string whyNoStyle;
    const std::optional<std::string> style = SystemPartitionStyle(&whyNoStyle);
    StorePartitionStyle(*database, style, whyNoStyle);
}

void RunDisplayTest(Detection::IResultDatabase* database)
{
    StoreDisplays(*database, MeasureDisplays());
}
}  // namespace SystemTests
