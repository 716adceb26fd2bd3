/*
 * Builds and holds an ordered set of parameters bound to variables that stay with the caller. The
 * typed add operations differ only in the object they construct; they funnel into one shared step
 * that fills in the common fields, attaches the validator and appends the result. Short forms
 * forward to the full forms. Lookup, value copying and observer registration walk the same vector
 * in insertion order. A separate map holds placeholder parameters by type value, and the
 * destructor leaves those alone because they are not owned.
 */
#include "detectionapi/parameters/ParameterList.h"

#include "detectionapi/parameters/IParameterListObserver.h"
#include "detectionapi/parameters/ParameterBool.h"
#include "detectionapi/parameters/ParameterDynamicList.h"
#include "detectionapi/parameters/ParameterEnum.h"
#include "detectionapi/parameters/ParameterFile.h"
#include "detectionapi/parameters/ParameterFloat.h"
#include "detectionapi/parameters/ParameterInt.h"
#include "detectionapi/parameters/ParameterParameterList.h"
#include "detectionapi/parameters/ParameterRGBColor.h"
#include "detectionapi/parameters/ParameterString.h"
#include "detectionapi/parameters/ParameterValidator.h"
#include "detectionapi/parameters/internal/ObserverArray.h"
#include "detectionapi/parameters/internal/SharedDummyParameters.h"

#include <memory>
#include <utility>

namespace
{
// Lets a unique_ptr dispose of a parameter through DeleteThis, the same route the list's
// destructor takes, instead of a plain delete.
struct ParameterDeleter
{
    void operator()(Parameter* parameter) const { parameter->DeleteThis(); }
};
}

ParameterList::ParameterList() : m_Name("noname"), m_DisplayName("noname")
{
    // Runs in the constructor body because the registration writes to this list, so its map must
    // already be constructed.
    BuildDefaultDummyParameterList();
}

ParameterList::~ParameterList()
{
    // Indexed loops that re-read the size: an observer may remove itself while it is told.
    for (std::size_t i = 0; i < m_Observers.size(); ++i)
        m_Observers[i]->NotifyParameterListDestroyed(this);
    // The observers have been told by now, so during their notification the parameters were still
    // alive and could be read. Only m_Parameters is walked here: placeholders in m_DummyParameters
    // are shared and must survive this list.
    for (Parameter* parameter : m_Parameters)
        parameter->DeleteThis();
}

// Renaming affects this list only. A nested-list parameter already made from it keeps the name it
// was given, because AddParameterList copies the texts at the time of the call.
void ParameterList::SetName(const std::string& name)
{
    m_Name = name;
}

void ParameterList::SetDisplayName(const std::string& displayName)
{
    m_DisplayName = displayName;
}

void ParameterList::SetDescription(const std::string& description)
{
    m_Description = description;
}

const std::string& ParameterList::GetName() const
{
    return m_Name;
}

const std::string& ParameterList::GetDisplayName() const
{
    return m_DisplayName;
}

const std::string& ParameterList::GetDescription() const
{
    return m_Description;
}

unsigned int ParameterList::GetNumParameters() const
{
    return static_cast<unsigned int>(m_Parameters.size());
}

Parameter* ParameterList::GetParameter(int index) const
{
    // The sign is tested before the cast, so the unsigned comparison sees only real positions.
    // With three parameters, 0 to 2 are valid, while -1 and 3 give null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Parameters.size())
        return nullptr;
    return m_Parameters[static_cast<std::size_t>(index)];
}

Parameter* ParameterList::FindParameter(unsigned int id) const
{
    // A linear search. Nothing stops two parameters from having the same ID, so with duplicates
    // the later ones can be reached only by position.
    for (Parameter* parameter : m_Parameters)
    {
        if (parameter->GetParameterID() == id)
            return parameter;
    }
    return nullptr;
}

void ParameterList::AddObserverToParameters(IParameterObserver* observer)
{
    // Only parameters present at this moment are reached; one appended afterwards does not receive
    // the observer. The call is virtual on the parameter, which is how a nested list passes the
    // observer further down.
    for (int i = 0; static_cast<unsigned int>(i) < GetNumParameters(); ++i)
    {
        if (Parameter* parameter = GetParameter(i))
            parameter->AddObserver(observer);
    }
}

void ParameterList::RemoveObserverToParameters(IParameterObserver* observer)
{
    // Mirrors AddObserverToParameters, again over the current members, so it also asks parameters
    // that were appended after the observer was registered.
    for (int i = 0; static_cast<unsigned int>(i) < GetNumParameters(); ++i)
    {
        if (Parameter* parameter = GetParameter(i))
            parameter->RemoveObserver(observer);
    }
}

// Matches by ID, not by position. If the other list has IDs 1, 2, 3 and this one has 2, 3, 4, then
// 2 and 3 are offered the new values, 1 is skipped and 4 keeps its value. Each source parameter
// costs one linear search here.
void ParameterList::operator=(const ParameterList& other)
{
    for (int i = 0; static_cast<unsigned int>(i) < other.GetNumParameters(); ++i)
    {
        Parameter* source = other.GetParameter(i);
        if (source == nullptr)
            continue;
        // Both sides are plain Parameter references, so this picks the virtual assignment from the
        // base type, which copies a value. The assignment between two objects of the same concrete
        // class would instead take over the variable pointer. If the source repeats an ID, each
        // repeat is written to the same first target in turn.
        if (Parameter* target = FindParameter(source->GetParameterID()))
            *target = *source;
    }
}

void ParameterList::AddParameter(Parameter* parameter)
{
    // IDs are not checked for duplicates. A given pointer must be added only once, since the
    // destructor calls DeleteThis once per entry.
    if (parameter != nullptr)
        m_Parameters.push_back(parameter);
}

void ParameterList::AddCreatedParameter(Parameter* parameter, unsigned int id, std::string name,
                                        std::string displayName, std::string description,
                                        ParameterValidator* validator, bool readOnly, bool visible)
{
    // Owned here until the list holds it, so a failing step does not leak it.
    std::unique_ptr<Parameter, ParameterDeleter> owner(parameter);
    // The common fields are filled in before the parameter joins the list, so an override of the
    // virtual AddParameter receives a fully described object.
    parameter->SetReadOnly(readOnly);
    parameter->SetVisible(visible);
    parameter->SetName(std::move(name));
    parameter->SetDisplayName(std::move(displayName));
    parameter->SetDescription(std::move(description));
    parameter->SetParameterID(id);
    // AddObserver is virtual. For a nested-list parameter the validator is therefore also
    // registered on the parameters the nested list holds at that moment.
    if (validator != nullptr)
        parameter->AddObserver(validator);
    // Appending can throw when memory runs out; the guard still owns the parameter then and
    // disposes of it. It lets go only after this call returns, because from then on the list's
    // destructor is responsible.
    AddParameter(parameter);
    owner.release();
}

void ParameterList::AddParameterFloat(unsigned int id, std::string name, std::string displayName,
                                      std::string description, float* variable, ParameterValidator* validator,
                                      bool readOnly, bool visible)
{
    // The strings arrive by value and are moved onwards, so a caller's temporary text is not
    // copied again at this level.
    AddCreatedParameter(new ParameterFloat(variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterFloat(unsigned int id, std::string name, std::string description, float* variable,
                                      ParameterValidator* validator)
{
    // The name serves twice and is copied both times. Argument evaluation order is unspecified, so
    // moving it into one argument could leave the other with an emptied string. The other short
    // forms follow the same rule. The call goes to the virtual full form, so overriding that one
    // also changes what the short form does.
    AddParameterFloat(id, name, name, std::move(description), variable, validator, false, true);
}

void ParameterList::AddParameterInt(unsigned int id, std::string name, std::string displayName,
                                    std::string description, int* variable, ParameterValidator* validator,
                                    bool readOnly, bool visible)
{
    AddCreatedParameter(new ParameterInt(variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterInt(unsigned int id, std::string name, std::string description, int* variable,
                                    ParameterValidator* validator)
{
    AddParameterInt(id, name, name, std::move(description), variable, validator, false, true);
}

void ParameterList::AddParameterBool(unsigned int id, std::string name, std::string displayName,
                                     std::string description, bool* variable, ParameterValidator* validator,
                                     bool readOnly, bool visible)
{
    AddCreatedParameter(new ParameterBool(variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterBool(unsigned int id, std::string name, std::string description, bool* variable,
                                     ParameterValidator* validator)
{
    AddParameterBool(id, name, name, std::move(description), variable, validator, false, true);
}

void ParameterList::AddParameterString(unsigned int id, std::string name, std::string displayName,
                                       std::string description, std::string* variable,
                                       ParameterValidator* validator, bool readOnly, bool visible)
{
    AddCreatedParameter(new ParameterString(variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterString(unsigned int id, std::string name, std::string description,
                                       std::string* variable, ParameterValidator* validator)
{
    AddParameterString(id, name, name, std::move(description), variable, validator, false, true);
}

void ParameterList::AddParameterFile(unsigned int id, std::string name, std::string displayName,
                                     std::string description, std::string extensions, std::string* variable,
                                     ParameterValidator* validator, bool readOnly, bool visible)
{
    // The extensions go to the constructor because they belong to the file type alone; the shared
    // step knows nothing of them.
    AddCreatedParameter(new ParameterFile(std::move(extensions), variable), id, std::move(name),
                        std::move(displayName), std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterFile(unsigned int id, std::string name, std::string description,
                                     std::string extensions, std::string* variable, ParameterValidator* validator)
{
    AddParameterFile(id, name, name, std::move(description), std::move(extensions), variable, validator, false,
                     true);
}

void ParameterList::AddParameterEnum(unsigned int id, std::string name, std::string displayName,
                                     std::string description, const DoubleZeroString& choices, int* variable,
                                     ParameterValidator* validator, bool readOnly, bool visible)
{
    // The three full enum forms are told apart by their choice arguments: a DoubleZeroString, two
    // vectors, or one string. A new overload must stay distinguishable from these, or calls that
    // rely on conversions become ambiguous.
    AddCreatedParameter(new ParameterEnum(choices, variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterEnum(unsigned int id, std::string name, std::string displayName,
                                     std::string description, std::vector<std::string> choices,
                                     std::vector<std::string> descriptions, int* variable,
                                     ParameterValidator* validator, bool readOnly, bool visible)
{
    AddCreatedParameter(new ParameterEnum(choices, descriptions, variable), id, std::move(name),
                        std::move(displayName), std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterEnum(unsigned int id, std::string name, std::string displayName,
                                     std::string description, std::string choiceText, int* variable,
                                     ParameterValidator* validator, bool readOnly, bool visible)
{
    AddCreatedParameter(new ParameterEnum(choiceText, variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterEnum(unsigned int id, std::string name, std::string description,
                                     const DoubleZeroString& choices, int* variable, ParameterValidator* validator)
{
    AddParameterEnum(id, name, name, std::move(description), choices, variable, validator, false, true);
}

void ParameterList::AddParameterEnum(unsigned int id, std::string name, std::string description,
                                     std::vector<std::string> choices, std::vector<std::string> descriptions,
                                     int* variable, ParameterValidator* validator)
{
    // Passing two vectors gives this call ten arguments, which selects the vector form; the other
    // two full enum forms take nine.
    AddParameterEnum(id, name, name, std::move(description), std::move(choices), std::move(descriptions), variable,
                     validator, false, true);
}

void ParameterList::AddParameterEnum(unsigned int id, std::string name, std::string description,
                                     std::string choiceText, int* variable, ParameterValidator* validator)
{
    AddParameterEnum(id, name, name, std::move(description), std::move(choiceText), variable, validator, false,
                     true);
}

void ParameterList::AddParameterDynamicList(unsigned int id, std::string name, std::string displayName,
                                            std::string description, DoubleZeroString* choices, int* variable,
                                            ParameterValidator* validator, bool readOnly, bool visible)
{
    // The choices are handed on as a pointer, unlike the enum forms, so the caller's choice list
    // has to stay alive as long as the parameter reads it.
    AddCreatedParameter(new ParameterDynamicList(choices, variable), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterColor(unsigned int id, std::string name, std::string displayName,
                                      std::string description, Parameter::Color* variable,
                                      Parameter::Color::ColorFormat format, ParameterValidator* validator,
                                      bool readOnly, bool visible)
{
    // The format is fixed at construction and determines which type value the parameter reports;
    // the bound colour variable is the same in both cases.
    AddCreatedParameter(new ParameterRGBColor(variable, format), id, std::move(name), std::move(displayName),
                        std::move(description), validator, readOnly, visible);
}

void ParameterList::AddParameterColor(unsigned int id, std::string name, std::string description,
                                      Parameter::Color* variable, Parameter::Color::ColorFormat format,
                                      ParameterValidator* validator)
{
    AddParameterColor(id, name, name, std::move(description), variable, format, validator, false, true);
}

void ParameterList::AddParameterList(unsigned int id, ParameterList* list, ParameterValidator* validator,
                                     bool readOnly, bool visible)
{
    // The list is dereferenced for its texts, hence the ban on null. The texts are copied, while
    // the list itself is only referred to.
    AddCreatedParameter(new ParameterParameterList(list), id, list->GetName(), list->GetDisplayName(),
                        list->GetDescription(), validator, readOnly, visible);
}

// Being defined here and not inline in the header, it reports the number compiled into the
// library, even to a caller built against a different header.
int ParameterList::ParameterListImplementationVersion()
{
    return ms_ParameterListImplementationVersion;
}

void ParameterList::AddObserver(IParameterListObserver* observer)
{
    ParametersInternal::AddObserver(m_Observers, observer);
}

// Filling the gap with the last observer changes the notification order: after A, B, C are
// registered and A is removed, the destructor tells C before B.
void ParameterList::RemoveObserver(IParameterListObserver* observer)
{
    ParametersInternal::RemoveObserver(m_Observers, observer);
}

void ParameterList::AddDummyParameter(unsigned int type, Parameter* parameter)
{
    // An existing entry is overwritten without being deleted, since the map does not own what it
    // points to.
    m_DummyParameters[type] = parameter;
}

Parameter* ParameterList::GetDummyParameter(unsigned int type)
{
    // Uses find because the map's index operator would insert a null entry for an unknown type.
    auto found = m_DummyParameters.find(type);
    return found == m_DummyParameters.end() ? nullptr : found->second;
}

void ParameterList::BuildDefaultDummyParameterList()
{
    ParametersInternal::RegisterSharedDummyParameters(*this);
}
