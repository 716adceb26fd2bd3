#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"
#include "detectionapi/parameters/ParameterType.h"
#include "detectionapi/parameters/ParameterValidator.h"

// The parameter classes of the library's instances below.
#include "detectionapi/parameters/ParameterBool.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterFile.h"
#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterString.h"

#include <string>

class ParameterList;

/// A validator for the parameters of one type. T is the value type, N the type tag and P the
/// parameter class. For parameters whose Type() is N it hands each call on to a typed hook:
/// AllowParameterChange to AllowChange, NotifyParameterChanged to ParameterChanged and
/// NotifyParameterTranslate to TranslateParameter. Parameters of any other type get the plain
/// validator's answers (allow; do nothing). Derived validators override the hooks.
///
/// The library exports the instances for its nine parameter classes; see the end of this file.
template <class T, ParameterType N, class P>
class DETECTIONAPI_EXPORT ParameterValidatorTemplate : public ParameterValidator
{
public:
    ParameterValidatorTemplate() = default;
    ParameterValidatorTemplate(const ParameterValidatorTemplate& other) = default;
    ParameterValidatorTemplate& operator=(const ParameterValidatorTemplate& other) = default;

    /// For a parameter of type N: AllowChange with the parameter and the size; otherwise true.
    bool AllowParameterChange(Parameter* parameter, const void* proposedValue, unsigned int size) override;
    /// For a parameter of type N: ParameterChanged; otherwise nothing.
    void NotifyParameterChanged(Parameter* parameter, unsigned int hint) override;
    /// For a parameter of type N: TranslateParameter; otherwise nothing.
    void NotifyParameterTranslate(Parameter* parameter, unsigned int hint) override;

protected:
    /// A new value has been written to a parameter of type N. Does nothing here.
    virtual void TranslateParameter(P* parameter, unsigned int hint);
    /// Something about a parameter of type N may have changed. Does nothing here.
    virtual void ParameterChanged(P* parameter, unsigned int hint);
    /// Whether a parameter of type N may take a new value. Allows every change here.
    virtual bool AllowChange(P* parameter, unsigned int size);
};

template <class T, ParameterType N, class P>
bool ParameterValidatorTemplate<T, N, P>::AllowParameterChange(Parameter* parameter, const void* proposedValue,
                                                               unsigned int size)
{
    if (parameter->Type() != N)
        return ParameterValidator::AllowParameterChange(parameter, proposedValue, size);
    return AllowChange(static_cast<P*>(parameter), size);
}

template <class T, ParameterType N, class P>
void ParameterValidatorTemplate<T, N, P>::NotifyParameterChanged(Parameter* parameter, unsigned int hint)
{
    if (parameter->Type() == N)
        ParameterChanged(static_cast<P*>(parameter), hint);
}

template <class T, ParameterType N, class P>
void ParameterValidatorTemplate<T, N, P>::NotifyParameterTranslate(Parameter* parameter, unsigned int hint)
{
    if (parameter->Type() == N)
        TranslateParameter(static_cast<P*>(parameter), hint);
}

template <class T, ParameterType N, class P>
void ParameterValidatorTemplate<T, N, P>::TranslateParameter(P*, unsigned int)
{
}

template <class T, ParameterType N, class P>
void ParameterValidatorTemplate<T, N, P>::ParameterChanged(P*, unsigned int)
{
}

template <class T, ParameterType N, class P>
bool ParameterValidatorTemplate<T, N, P>::AllowChange(P*, unsigned int)
{
    return true;
}

// The instances the library exports, one per parameter class. The colour instance reacts to
// colours of type 5 only, not to those of type 6.
extern template class DETECTIONAPI_EXPORT ParameterValidatorTemplate<int, ParameterTypeInt, ParameterInt>;
extern template class DETECTIONAPI_EXPORT ParameterValidatorTemplate<float, ParameterTypeFloat, ParameterFloat>;
extern template class DETECTIONAPI_EXPORT
    ParameterValidatorTemplate<std::string, ParameterTypeString, ParameterString>;
extern template class DETECTIONAPI_EXPORT ParameterValidatorTemplate<int, ParameterTypeEnum, ParameterEnum>;
extern template class DETECTIONAPI_EXPORT ParameterValidatorTemplate<bool, ParameterTypeBool, ParameterBool>;
extern template class DETECTIONAPI_EXPORT
    ParameterValidatorTemplate<Parameter::Color, ParameterTypeRGBColor, ParameterRGBColor>;
extern template class DETECTIONAPI_EXPORT ParameterValidatorTemplate<std::string, ParameterTypeFile, ParameterFile>;
extern template class DETECTIONAPI_EXPORT
    ParameterValidatorTemplate<ParameterList, ParameterTypeParameterList, ParameterParameterList>;
extern template class DETECTIONAPI_EXPORT
    ParameterValidatorTemplate<int, ParameterTypeDynamicList, ParameterDynamicList>;
