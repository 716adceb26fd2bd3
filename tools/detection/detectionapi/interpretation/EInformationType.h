#pragma once

/// The type tag of a record (32-bit): tells a host which record class it is looking at.
/// One value may serve several classes.
enum EInformationType : int
{
    InformationTypeNumber = 0,                 ///< InformationInt, InformationFloat
    InformationTypeRequirementInt = 1,         ///< RequirementInt, RequirementIntAlternate
    InformationTypeMinimumRecommendedInt = 2,  ///< MinimumRecommendedRequirementInt and its Alternate form
    InformationTypeRequirementFloat = 3,       ///< RequirementFloat
    InformationTypeMinimumRecommendedFloat = 4,  ///< MinimumRecommendedRequirementFloat
    InformationTypeBool = 5,                   ///< InformationBool, RequirementBool
    InformationTypeOs = 6,                     ///< InformationOs, RequirementOs
    InformationTypeString = 7                  ///< InformationString
};
