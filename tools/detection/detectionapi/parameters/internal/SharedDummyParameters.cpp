#include "detectionapi/parameters/internal/SharedDummyParameters.h"

#include "detectionapi/core/internal/LibraryLock.h"

#include "detectionapi/parameters/DoubleZeroString.h"
#include "detectionapi/parameters/ParameterBool.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterFile.h"
#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterList.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterString.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Set once the placeholders are gone at unload. A plain bool needs no construction, so it can
// be read safely by a list made during the destruction of other static objects.
bool g_PlaceholdersDestroyed = false;

class Placeholders
{
public:
    static Placeholders& Instance()
    {
        static Placeholders instance;
        return instance;
    }

    Placeholders() = default;
    Placeholders(const Placeholders&) = delete;
    Placeholders& operator=(const Placeholders&) = delete;

    ~Placeholders()
    {
        g_PlaceholdersDestroyed = true;
        m_ByType.clear();
        while (!m_Destroyers.empty())
        {
            m_Destroyers.back()();
            m_Destroyers.pop_back();
        }
    }

    void RegisterIn(ParameterList& list)
    {
        const Detection::LibraryLock lock;
        if (m_State == State::Creating)
            return;  // the shared placeholder list under construction; it is filled once all exist
        if (m_State == State::Missing)
            Create();
        for (const auto& entry : m_ByType)
            list.AddDummyParameter(entry.first, entry.second);
    }

private:
    enum class State
    {
        Missing,
        Creating,
        Ready
    };

    template <class P, class... Args>
    P* Make(Args&&... args)
    {
        P* parameter = new P(std::forward<Args>(args)...);
        m_Destroyers.push_back([parameter] { parameter->DeleteThis(); });
        return parameter;
    }

    void Create()
    {
        m_State = State::Creating;
        m_ByType[ParameterTypeInt] = Make<ParameterInt>(&m_Int);
        m_ByType[ParameterTypeFloat] = Make<ParameterFloat>(&m_Float);
        m_ByType[ParameterTypeString] = Make<ParameterString>(&m_String);
        m_ByType[ParameterTypeBool] = Make<ParameterBool>(&m_Bool);
        m_ByType[ParameterTypeEnum] = Make<ParameterEnum>(std::string(), &m_EnumIndex);
        Parameter* colour = Make<ParameterRGBColor>(&m_Color, Parameter::Color::ColorFormatRGB);
        m_ByType[ParameterTypeRGBColor] = colour;
        m_ByType[ParameterTypeRGBAColor] = colour;
        m_ByType[ParameterTypeFile] = Make<ParameterFile>(std::string(), &m_File);

        // Its constructor comes back into RegisterIn while the placeholders are still being made.
        ParameterList* list = new ParameterList();
        m_Destroyers.push_back([list] { delete list; });
        m_ByType[ParameterTypeParameterList] = Make<ParameterParameterList>(list);
        m_ByType[ParameterTypeDynamicList] = Make<ParameterDynamicList>(&m_Choices, &m_DynamicListIndex);
        m_State = State::Ready;

        for (const auto& entry : m_ByType)
            list->AddDummyParameter(entry.first, entry.second);
    }

    // The bound variables are declared first, so they outlive every placeholder bound to them.
    int m_Int = 0;
    float m_Float = 0.0f;
    std::string m_String;
    bool m_Bool = false;
    int m_EnumIndex = 0;
    Parameter::Color m_Color;
    std::string m_File;
    DoubleZeroString m_Choices;
    int m_DynamicListIndex = 0;

    State m_State = State::Missing;
    std::map<unsigned int, Parameter*> m_ByType;
    std::vector<std::function<void()>> m_Destroyers;  // in the order of making
};
}

namespace ParametersInternal
{
void RegisterSharedDummyParameters(ParameterList& list)
{
    if (g_PlaceholdersDestroyed)
        return;
    Placeholders::Instance().RegisterIn(list);
}
}
