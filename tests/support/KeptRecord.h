#pragma once

/// A record class made final, so that a container of records may destroy them by their own type:
/// record classes have virtual operations but, by design, no virtual destructor.
template <class Record>
struct KeptRecord final : Record
{
    using Record::Record;
};
