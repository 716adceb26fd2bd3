// An interpreter detect has never seen: its own group ("acoustics"), a requirement with numbers,
// levels, a shortfall and a note, one judged by texts, an information record with a unit, a
// parameter list of its own, and its display texts in files beside it (acoustics.intr.ini,
// acoustics.intr.de.ini). It judges no measurement: its figures are fixed.
#include "support/KeptRecord.h"
#include "support/ScriptedInterpreter.h"

#include "detectionapi/Export.h"
#include "detectionapi/interpretation/InformationInt.h"
#include "detectionapi/interpretation/MinimumRecommendedRequirementInt.h"
#include "detectionapi/interpretation/RecordDescription.h"
#include "detectionapi/interpretation/RequirementIntAlternate.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/pluginmanager/IInterpreterDLL.h"

#include <deque>

namespace
{
int minimumHeadroom = 20;
int recommendedHeadroom = 40;

struct Settings
{
    Settings()
    {
        list.SetName("acoustics");
        list.AddParameterInt(0, "MinimumHeadroomDb", "Headroom below which the machine fails, dB", &minimumHeadroom,
                             nullptr);
        list.AddParameterInt(1, "RecommendedHeadroomDb", "Headroom recommended, dB", &recommendedHeadroom, nullptr);
    }
    ParameterList list;
};

// The records live as long as the module, as the application's lists may keep them.
std::deque<KeptRecord<MinimumRecommendedRequirementInt>> headrooms;
std::deque<KeptRecord<RequirementIntAlternate>> codecs;
std::deque<KeptRecord<InformationInt>> channels;

void Interpret(std::vector<Information*>& requirements, std::vector<Information*>& information)
{
    channels.emplace_back("ChannelCount", "", 6);
    RecordDescription channelCount;
    channelCount.group = "acoustics";
    channelCount.unit = "channels";
    channelCount.number = 6;
    DescribeRecord(channels.back(), channelCount);
    information.push_back(&channels.back());

    const int headroom = 25;
    headrooms.emplace_back("HeadroomRequirement", "measured at the line output", minimumHeadroom, recommendedHeadroom,
                           headroom, 0);
    headrooms.back().Test();
    RecordDescription levels;
    levels.group = "acoustics";
    levels.unit = "dB";
    levels.number = headroom;
    levels.minimum = std::to_string(minimumHeadroom);
    levels.recommended = std::to_string(recommendedHeadroom);
    levels.minimumNumber = minimumHeadroom;
    levels.recommendedNumber = recommendedHeadroom;
    if (headroom < recommendedHeadroom)
        levels.shortfall = (headroom < minimumHeadroom ? minimumHeadroom : recommendedHeadroom) - headroom;
    levels.note = "measured with the lid closed";
    levels.minimumParameter = "acoustics.MinimumHeadroomDb";
    levels.recommendedParameter = "acoustics.RecommendedHeadroomDb";
    DescribeRecord(headrooms.back(), levels);
    requirements.push_back(&headrooms.back());

    codecs.emplace_back("CodecRequirement", "", 21, 14, "Opus 1.4");
    codecs.back().Test();
    RecordDescription codec;
    codec.group = "acoustics";
    codec.minimum = "2.1";
    codec.valueText = "1.4";
    DescribeRecord(codecs.back(), codec);
    requirements.push_back(&codecs.back());
}

// A descriptor of the suite's own, whose instances run Interpret above on the records' lists.
struct Descriptor : ScriptedInterpreter
{
    Descriptor() : ScriptedInterpreter(7998, "Acoustics", 1, nullptr)
    {
        parameters = &settings.list;
        interpret = [](const Detection::IResultDatabase*, Records* requirements, Records* information) {
            if (requirements != nullptr && information != nullptr)
                Interpret(*requirements, *information);
        };
    }
    Settings settings;
};

class Module : public Detection::IInterpreterDLL
{
public:
    unsigned int GetDescriptorCount() override { return 1; }
    Detection::IInterpreterDescriptor* GetDescriptor(unsigned int index) override
    {
        return index == 0 ? &m_Descriptor : nullptr;
    }

private:
    Descriptor m_Descriptor;
};
}  // namespace

extern "C" DETECTIONAPI_PLUGIN_EXPORT PluginManagerAPI::IPluginDLL* GetPluginManagerAPIInterface()
{
    static Module module;
    return &module;
}
