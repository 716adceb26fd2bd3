#pragma once

#include "detectionapi/interpretation/Information.h"

#include <memory>
#include <utility>
#include <vector>

namespace PluginCommon
{
/// Owns the records the interpreter hands out. The application's lists keep pointers to them
/// across runs (a second run appends), so records live as long as the keeper: the interpreter's
/// descriptor, which goes when the module is unloaded, after the application dropped its lists.
class RecordKeeper
{
public:
    /// A new record of class Record, kept until the keeper goes.
    template <class Record, class... Arguments>
    Record* Make(Arguments&&... arguments)
    {
        // Record destructors are not virtual; the shared pointer made for the concrete (and final)
        // class destroys each record as what it is.
        auto record = std::make_shared<Kept<Record>>(std::forward<Arguments>(arguments)...);
        m_records.push_back(record);
        return record.get();
    }

private:
    template <class Record>
    struct Kept final : Record
    {
        using Record::Record;
    };

    std::vector<std::shared_ptr<Information>> m_records;
};
}  // namespace PluginCommon
