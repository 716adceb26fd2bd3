#pragma once

/// The type tag every parameter reports from Type() (32-bit). Generic code such as the registry
/// reader and writer dispatches on it, so the values are fixed. 8 is reported by no parameter.
enum ParameterType : int
{
    ParameterTypeInt = 0,            ///< ParameterInt
    ParameterTypeFloat = 1,          ///< ParameterFloat
    ParameterTypeString = 2,         ///< ParameterString
    ParameterTypeEnum = 3,           ///< ParameterEnum
    ParameterTypeBool = 4,           ///< ParameterBool
    ParameterTypeRGBColor = 5,       ///< ParameterRGBColor made with any colour format but 1
    ParameterTypeRGBAColor = 6,      ///< ParameterRGBColor made with colour format 1
    ParameterTypeFile = 7,           ///< ParameterFile
    ParameterTypeParameterList = 9,  ///< ParameterParameterList
    ParameterTypeDynamicList = 10    ///< ParameterDynamicList
};
