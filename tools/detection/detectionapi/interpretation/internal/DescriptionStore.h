#pragma once

class Information;

namespace InterpretationInternal
{
/// Drops what the library keeps beside record: its description. Called as the record goes.
void ForgetDescription(const Information& record);
/// Gives target a copy of source's description, or none when source has none.
void CopyDescription(const Information& source, const Information& target);
}  // namespace InterpretationInternal
