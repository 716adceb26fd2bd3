// Validators: the plain validator allows everything; the typed template hands the calls for
// parameters of its own type to its typed hooks and answers like the plain one for the rest.
#include "RecordingObserver.h"

#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterValidator.h"
#include "detectionapi/parameters/ParameterValidatorTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{
// Records its typed hooks, with the value each hook reads through the typed parameter.
class IntValidator : public ParameterValidatorTemplate<int, ParameterTypeInt, ParameterInt>
{
public:
    bool allow = true;
    Log log;

protected:
    // Runs before the write, so the value it logs is still the old one. The flag it returns is the
    // observer's answer to the change protocol.
    bool AllowChange(ParameterInt* parameter, unsigned int size) override
    {
        log.push_back("allow " + Value(parameter) + " size " + std::to_string(size));
        return allow;
    }
    void ParameterChanged(ParameterInt* parameter, unsigned int hint) override
    {
        log.push_back("changed " + Value(parameter) + " hint " + std::to_string(hint));
    }
    void TranslateParameter(ParameterInt* parameter, unsigned int hint) override
    {
        log.push_back("translate " + Value(parameter) + " hint " + std::to_string(hint));
    }

private:
    // Reads through the typed parameter at the moment of the call, which is what lets the log tell
    // old values from new ones.
    static std::string Value(ParameterInt* parameter)
    {
        int value = 0;
        parameter->GetValue(value);
        return std::to_string(value);
    }
};

class ColorValidator : public ParameterValidatorTemplate<Parameter::Color, ParameterTypeRGBColor, ParameterRGBColor>
{
public:
    Log log;

protected:
    // Refuses every change it is asked about, so a write that goes through shows that this hook
    // was not consulted.
    bool AllowChange(ParameterRGBColor*, unsigned int) override
    {
        log.push_back("allow");
        return false;
    }
    void ParameterChanged(ParameterRGBColor*, unsigned int) override { log.push_back("changed"); }
    void TranslateParameter(ParameterRGBColor*, unsigned int) override { log.push_back("translate"); }
};
}

TEST(ParameterValidator, AllowsEveryChange)
{
    ParameterValidator validator;
    int variable = 1;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    parameter->AddObserver(&validator);

    // Asked directly first, then through SetValue, so both the answer itself and its effect on the
    // write are covered.
    EXPECT_TRUE(validator.AllowParameterChange(parameter.get(), &variable, 0));
    parameter->SetValue(2);
    EXPECT_EQ(variable, 2);
}

TEST(ParameterValidatorTemplate, RoutesEveryCallOfItsOwnTypeToTheTypedHooks)
{
    IntValidator validator;
    int variable = 1;
    auto parameter = MakeParameter<ParameterInt>(&variable);
    parameter->AddObserver(&validator);

    parameter->SetValue(2);
    // The value moves from 1 to 2 between allow and translate, which places the write between
    // these two calls.
    EXPECT_EQ(validator.log, (Log{"allow 1 size 0", "translate 2 hint 0", "changed 2 hint 0"}));

    validator.log.clear();
    validator.allow = false;
    parameter->SetValue(3);
    EXPECT_EQ(variable, 2);
    // After a veto the changed hook still runs, and it reads the kept 2 instead of the proposed 3.
    EXPECT_EQ(validator.log, (Log{"allow 2 size 0", "changed 2 hint 0"}));
}

TEST(ParameterValidatorTemplate, AnswersParametersOfOtherTypesLikeThePlainValidator)
{
    IntValidator validator;
    // Would veto the float change if the typed hook were reached. The write going through and the
    // empty log together show that it is bypassed.
    validator.allow = false;
    float variable = 1.0f;
    auto parameter = MakeParameter<ParameterFloat>(&variable);
    parameter->AddObserver(&validator);

    parameter->SetValue(2.0f);
    parameter->SetVisible(true);

    EXPECT_EQ(variable, 2.0f);
    EXPECT_TRUE(validator.log.empty());
}

// Both parameters are of the same C++ class and differ only in their format, so routing goes by
// the type tag and not by the class. The RGBA one is written without asking the hooks, while the
// RGB one is vetoed.
TEST(ParameterValidatorTemplate, TheColourInstanceReactsToType5Only)
{
    ColorValidator validator;
    Parameter::Color rgbColour, rgbaColour, proposal;
    proposal.Red = 9;
    auto rgb = MakeParameter<ParameterRGBColor>(&rgbColour, Parameter::Color::ColorFormatRGB);
    auto rgba = MakeParameter<ParameterRGBColor>(&rgbaColour, Parameter::Color::ColorFormatRGBA);
    rgb->AddObserver(&validator);
    rgba->AddObserver(&validator);

    rgba->SetValue(proposal);
    EXPECT_TRUE(validator.log.empty());
    EXPECT_EQ(rgbaColour.Red, 9);

    rgb->SetValue(proposal);
    EXPECT_EQ(validator.log, (Log{"allow", "changed"}));
    // The veto keeps the bound colour at its initial red of 0 although 9 was proposed.
    EXPECT_EQ(rgbColour.Red, 0);
}
