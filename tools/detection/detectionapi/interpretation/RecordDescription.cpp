#include "detectionapi/interpretation/RecordDescription.h"

#include "detectionapi/interpretation/internal/DescriptionStore.h"

#include <map>
#include <mutex>
#include <utility>

namespace
{
// The descriptions beside their records, by address: a record's layout is part of the binary
// interface, so what it shows is kept here, and the record's destructor (the library's) drops it.
struct DescriptionStore
{
    std::mutex mutex;
    std::map<const Information*, RecordDescription> descriptions;
};

// Never destroyed: records of a module freed during the process's exit may go after every
// static object of the library.
DescriptionStore& Store()
{
    static DescriptionStore* const store = new DescriptionStore();
    return *store;
}
}  // namespace

void DescribeRecord(const Information& record, RecordDescription description)
{
    DescriptionStore& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    store.descriptions[&record] = std::move(description);
}

const RecordDescription* GetRecordDescription(const Information& record)
{
    DescriptionStore& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    const auto found = store.descriptions.find(&record);
    return found == store.descriptions.end() ? nullptr : &found->second;
}

namespace InterpretationInternal
{
void ForgetDescription(const Information& record)
{
    DescriptionStore& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    store.descriptions.erase(&record);
}

void CopyDescription(const Information& source, const Information& target)
{
    if (&source == &target)
        return;
    DescriptionStore& store = Store();
    const std::lock_guard<std::mutex> lock(store.mutex);
    const auto found = store.descriptions.find(&source);
    if (found == store.descriptions.end())
        store.descriptions.erase(&target);
    else
        store.descriptions[&target] = found->second;
}
}  // namespace InterpretationInternal
