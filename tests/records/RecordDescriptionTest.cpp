// What the library keeps beside a record: stored, replaced, copied with the record, gone with it.
#include "detectionapi/interpretation/InformationInt.h"
#include "detectionapi/interpretation/RecordDescription.h"

#include "support/KeptRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Record = KeptRecord<InformationInt>;

// The number is the part a test varies to tell one stored description from the next.
// recommendedNumber is left unset, and the first test relies on that to see an empty optional come
// back.
RecordDescription Memory(double number)
{
    RecordDescription description;
    description.group = "memory";
    description.unit = "MiB";
    description.number = number;
    description.minimum = "4096";
    description.minimumNumber = 4096;
    description.minimumParameter = "system.MinimumMemoryMiB";
    return description;
}

TEST(RecordDescription, IsStoredPerRecordAndReplacedByTheNextOne)
{
    Record memory("PhysicalMemory", "MiB", 2048);
    Record other("LogicalProcessors", "", 4);
    // A record that nobody described answers with a null pointer, not with an empty description.
    EXPECT_EQ(GetRecordDescription(memory), nullptr);

    DescribeRecord(memory, Memory(2048));
    const RecordDescription* stored = GetRecordDescription(memory);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->group, "memory");
    EXPECT_EQ(stored->number, 2048.0);
    EXPECT_EQ(stored->minimumParameter, "system.MinimumMemoryMiB");
    EXPECT_FALSE(stored->recommendedNumber.has_value());
    EXPECT_EQ(GetRecordDescription(other), nullptr);

    // The description is fetched again below instead of through the earlier pointer, as nothing
    // here promises that the pointer outlives the replacement.
    DescribeRecord(memory, Memory(1024));
    ASSERT_NE(GetRecordDescription(memory), nullptr);
    EXPECT_EQ(GetRecordDescription(memory)->number, 1024.0);
}

TEST(RecordDescription, GoesWithItsRecordAndIsNotInheritedByTheNextAtTheSameAddress)
{
    // The next record made in the same storage must not show what the destroyed one showed.
    alignas(Record) unsigned char storage[sizeof(Record)];
    auto* first = new (storage) Record("PhysicalMemory", "MiB", 2048);
    DescribeRecord(*first, Memory(2048));
    // Called by hand, since the storage is a plain byte array. This is the step that has to drop
    // the description.
    first->~Record();
    auto* second = new (storage) Record("SwapSpace", "MiB", 0);
    EXPECT_EQ(GetRecordDescription(*second), nullptr);
    second->~Record();
}

TEST(RecordDescription, ACopyShowsWhatTheOriginalShows)
{
    Record original("PhysicalMemory", "MiB", 2048);
    DescribeRecord(original, Memory(2048));

    const Record copy(original);
    ASSERT_NE(GetRecordDescription(copy), nullptr);
    EXPECT_EQ(GetRecordDescription(copy)->number, 2048.0);
    // Two pointers, so the copy owns a description of its own and does not share the original's.
    EXPECT_NE(GetRecordDescription(copy), GetRecordDescription(original));

    // Assigned from a record without one, a record loses its own.
    Record assigned("SwapSpace", "MiB", 0);
    // Gives the target a description to lose; without it the null pointer expected after the
    // assignment would prove nothing.
    DescribeRecord(assigned, Memory(1));
    const Record plain("LogicalProcessors", "", 4);
    assigned = plain;
    EXPECT_EQ(GetRecordDescription(assigned), nullptr);
    // The opposite direction: the target has no description at this point and gains one.
    assigned = original;
    ASSERT_NE(GetRecordDescription(assigned), nullptr);
    EXPECT_EQ(GetRecordDescription(assigned)->group, "memory");
}
}  // namespace
