/*
 * Holds the explicit instantiation definitions that match the extern template declarations in the
 * header. Those declarations keep other sources from instantiating the members themselves, so an
 * instance added there needs its line here too, or its users fail to link.
 */
#include "detectionapi/parameters/ParameterValidatorTemplate.h"

template class ParameterValidatorTemplate<int, ParameterTypeInt, ParameterInt>;
template class ParameterValidatorTemplate<float, ParameterTypeFloat, ParameterFloat>;
template class ParameterValidatorTemplate<std::string, ParameterTypeString, ParameterString>;
template class ParameterValidatorTemplate<int, ParameterTypeEnum, ParameterEnum>;
template class ParameterValidatorTemplate<bool, ParameterTypeBool, ParameterBool>;
template class ParameterValidatorTemplate<Parameter::Color, ParameterTypeRGBColor, ParameterRGBColor>;
template class ParameterValidatorTemplate<std::string, ParameterTypeFile, ParameterFile>;
template class ParameterValidatorTemplate<ParameterList, ParameterTypeParameterList, ParameterParameterList>;
template class ParameterValidatorTemplate<int, ParameterTypeDynamicList, ParameterDynamicList>;
