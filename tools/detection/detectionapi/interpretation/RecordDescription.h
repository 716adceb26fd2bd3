#pragma once

#include "detectionapi/Export.h"

#include <optional>
#include <string>

class Information;

/// What people see of a record, told by the interpreter that made it, so that any host can show
/// any interpreter's records alike: the group to show it in, its unit, its value and levels as
/// numbers where they are numbers, how far short it is, a note, and the parameters that hold its
/// levels. Texts are display texts, already localized, in the encoding of the record's own texts
/// (the system's, as GetValueString gives them); every field may stay empty. Fields are only ever added at the end.
struct RecordDescription
{
    std::string group;              ///< a text the interpreter chooses ("processor", "memory", ...)
    std::string unit;               ///< "MiB", "millicores", ...; empty when none
    std::optional<double> number;   ///< the value as a number, where it is one
    std::string minimum;            ///< the minimum level as people write it ("1.3", "none", "2.0"); empty when none
    std::string recommended;        ///< the recommended level as people write it; empty when none
    std::optional<double> minimumNumber;      ///< the minimum level as a number, where it is one
    std::optional<double> recommendedNumber;  ///< the recommended level as a number, where it is one
    std::optional<double> shortfall;  ///< how far short of the level it missed, in unit; none when it is not short
    std::string note;                 ///< a note for the user (contradicting settings, ...); empty when none
    std::string minimumParameter;     ///< "<list>.<parameter>" holding the minimum level ("system.MinimumMemoryMiB")
    std::string recommendedParameter; ///< "<list>.<parameter>" holding the recommended level
    /// The value as people write it beside the levels, where the record's value text says more
    /// or other ("4.9" of "Debian 12, Linux 4.9"); a host names it in what a missed level lacks.
    /// Empty when the value is a number or the value text says it.
    std::string valueText;
    /// How far, in percent, the figure may move between two runs on one machine (free space,
    /// measured speeds); 0 for what stays (counts, versions, levels). A host that writes this
    /// machine's figures as levels writes such a figure that far below what it measured.
    int variationPercent = 0;
};

/// Stores description as what record shows, replacing an earlier one. The library keeps it beside
/// the record until the record is destroyed; a copy of the record carries a copy of it. Safe to
/// call from several threads for different records.
DETECTIONAPI_EXPORT void DescribeRecord(const Information& record, RecordDescription description);

/// The description stored for record, or null when its interpreter gave none. The pointer stays
/// valid until the record is destroyed, copied over, or described again.
DETECTIONAPI_EXPORT const RecordDescription* GetRecordDescription(const Information& record);
