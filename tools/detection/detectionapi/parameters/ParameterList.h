#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <map>
#include <string>
#include <vector>

class DoubleZeroString;
class IParameterListObserver;
class IParameterObserver;
class ParameterValidator;

/// A named, ordered container of parameters. It creates parameters for its callers, bound to
/// their variables (the AddParameter... family), owns every parameter it holds and deletes them
/// with itself. Values of one list can be copied into another by parameter ID.
///
/// Every AddParameter... operation comes in a full form (ID, name, display name, description,
/// the class's own arguments, validator, read-only, visible) and most in a short form (ID, name,
/// description, the class's own arguments, validator) that uses the name as display name and
/// makes the parameter writable and visible. The validator may be null; otherwise it becomes the
/// parameter's first observer. The list never owns validators, observers or bound variables.
///
/// The order of the virtual operations is a contract with plug-in modules and hosts.
class DETECTIONAPI_EXPORT ParameterList
{
public:
    /// An empty list named "noname" (name and display name) with an empty description.
    ParameterList();
    // A copy would leave two owners of the same parameters, and parameters cannot be cloned
    // generically; lists are handed on by pointer, and values are copied with operator=.
    ParameterList(const ParameterList& other) = delete;
    /// Tells every list observer, in order, that the list is being destroyed, then deletes every
    /// parameter, in order. Bound variables, observers and nested lists stay.
    virtual ~ParameterList();

    /// Replaces the name: the registry key of the list and the name of a nested-list parameter
    /// made from it.
    virtual void SetName(const std::string& name);
    /// Replaces the display name.
    virtual void SetDisplayName(const std::string& displayName);
    /// Replaces the description.
    virtual void SetDescription(const std::string& description);
    /// The stored name.
    virtual const std::string& GetName() const;
    /// The stored display name.
    virtual const std::string& GetDisplayName() const;
    /// The stored description.
    virtual const std::string& GetDescription() const;
    /// The number of parameters.
    virtual unsigned int GetNumParameters() const;
    /// The parameter at the position, in insertion order; null for a position that is negative
    /// or not below GetNumParameters().
    virtual Parameter* GetParameter(int index) const;
    /// The first parameter, in insertion order, with the ID; null when there is none.
    virtual Parameter* FindParameter(unsigned int id) const;
    /// Registers the observer on every parameter; nested lists pass it on to their parameters.
    virtual void AddObserverToParameters(IParameterObserver* observer);
    /// Unregisters the observer from every parameter, at every depth.
    virtual void RemoveObserverToParameters(IParameterObserver* observer);
    /// For each parameter of the other list, in order: the first parameter here with the same
    /// ID copies its value (only between parameters of the same type, through the change
    /// protocol). Names, texts and membership of this list stay.
    virtual void operator=(const ParameterList& other);
    /// Appends the parameter and takes ownership of it; a null pointer is ignored.
    virtual void AddParameter(Parameter* parameter);
    /// Adds a ParameterFloat bound to the variable.
    virtual void AddParameterFloat(unsigned int id, std::string name, std::string displayName,
                                   std::string description, float* variable, ParameterValidator* validator,
                                   bool readOnly, bool visible);
    /// Adds a writable, visible ParameterFloat displayed under its name.
    virtual void AddParameterFloat(unsigned int id, std::string name, std::string description, float* variable,
                                   ParameterValidator* validator);
    /// Adds a ParameterInt bound to the variable.
    virtual void AddParameterInt(unsigned int id, std::string name, std::string displayName, std::string description,
                                 int* variable, ParameterValidator* validator, bool readOnly, bool visible);
    /// Adds a writable, visible ParameterInt displayed under its name.
    virtual void AddParameterInt(unsigned int id, std::string name, std::string description, int* variable,
                                 ParameterValidator* validator);
    /// Adds a ParameterBool bound to the variable.
    virtual void AddParameterBool(unsigned int id, std::string name, std::string displayName,
                                  std::string description, bool* variable, ParameterValidator* validator,
                                  bool readOnly, bool visible);
    /// Adds a writable, visible ParameterBool displayed under its name.
    virtual void AddParameterBool(unsigned int id, std::string name, std::string description, bool* variable,
                                  ParameterValidator* validator);
    /// Adds a ParameterString bound to the variable.
    virtual void AddParameterString(unsigned int id, std::string name, std::string displayName,
                                    std::string description, std::string* variable, ParameterValidator* validator,
                                    bool readOnly, bool visible);
    /// Adds a writable, visible ParameterString displayed under its name.
    virtual void AddParameterString(unsigned int id, std::string name, std::string description,
                                    std::string* variable, ParameterValidator* validator);
    /// Adds a ParameterFile with the extensions, bound to the variable.
    virtual void AddParameterFile(unsigned int id, std::string name, std::string displayName,
                                  std::string description, std::string extensions, std::string* variable,
                                  ParameterValidator* validator, bool readOnly, bool visible);
    /// Adds a writable, visible ParameterFile displayed under its name.
    virtual void AddParameterFile(unsigned int id, std::string name, std::string description,
                                  std::string extensions, std::string* variable, ParameterValidator* validator);
    /// Adds a ParameterEnum with a copy of the choices, bound to the index variable.
    virtual void AddParameterEnum(unsigned int id, std::string name, std::string displayName,
                                  std::string description, const DoubleZeroString& choices, int* variable,
                                  ParameterValidator* validator, bool readOnly, bool visible);
    /// Adds a ParameterEnum with the choices and their descriptions, bound to the index variable.
    virtual void AddParameterEnum(unsigned int id, std::string name, std::string displayName,
                                  std::string description, std::vector<std::string> choices,
                                  std::vector<std::string> descriptions, int* variable,
                                  ParameterValidator* validator, bool readOnly, bool visible);
    /// Adds a ParameterEnum with the choices of a ";"-terminated choice text, bound to the index
    /// variable.
    virtual void AddParameterEnum(unsigned int id, std::string name, std::string displayName,
                                  std::string description, std::string choiceText, int* variable,
                                  ParameterValidator* validator, bool readOnly, bool visible);
    /// Adds a writable, visible ParameterEnum with a copy of the choices.
    virtual void AddParameterEnum(unsigned int id, std::string name, std::string description,
                                  const DoubleZeroString& choices, int* variable, ParameterValidator* validator);
    /// Adds a writable, visible ParameterEnum with the choices and their descriptions.
    virtual void AddParameterEnum(unsigned int id, std::string name, std::string description,
                                  std::vector<std::string> choices, std::vector<std::string> descriptions,
                                  int* variable, ParameterValidator* validator);
    /// Adds a writable, visible ParameterEnum with the choices of a choice text.
    virtual void AddParameterEnum(unsigned int id, std::string name, std::string description,
                                  std::string choiceText, int* variable, ParameterValidator* validator);
    /// Adds a ParameterDynamicList reading the caller's choice list, bound to the index variable.
    virtual void AddParameterDynamicList(unsigned int id, std::string name, std::string displayName,
                                         std::string description, DoubleZeroString* choices, int* variable,
                                         ParameterValidator* validator, bool readOnly, bool visible);
    /// Adds a ParameterRGBColor bound to the variable (format 1: type 6, else type 5).
    virtual void AddParameterColor(unsigned int id, std::string name, std::string displayName,
                                   std::string description, Parameter::Color* variable,
                                   Parameter::Color::ColorFormat format, ParameterValidator* validator,
                                   bool readOnly, bool visible);
    /// Adds a writable, visible ParameterRGBColor displayed under its name.
    virtual void AddParameterColor(unsigned int id, std::string name, std::string description,
                                   Parameter::Color* variable, Parameter::Color::ColorFormat format,
                                   ParameterValidator* validator);
    /// Adds a ParameterParameterList referring to the nested list, which must not be null and
    /// must outlive this list. Its name, display name and description are the nested list's.
    virtual void AddParameterList(unsigned int id, ParameterList* list, ParameterValidator* validator, bool readOnly,
                                  bool visible);

    /// The version of the list implementation: 3.
    static int ParameterListImplementationVersion();

    /// Registers a list observer after those already registered; null and repeats are ignored.
    void AddObserver(IParameterListObserver* observer);
    /// Unregisters a list observer; the last observer takes its place. Unknown ones are ignored.
    void RemoveObserver(IParameterListObserver* observer);
    /// Registers the parameter as the placeholder for the type value, replacing any earlier one.
    /// The list does not take ownership.
    void AddDummyParameter(unsigned int type, Parameter* parameter);

protected:
    static constexpr int ms_ParameterListImplementationVersion = 3;

    /// The placeholder registered for the type value, or null.
    Parameter* GetDummyParameter(unsigned int type);
    /// Registers the library's shared placeholder parameters, one per type value (5 and 6 share
    /// the colour; 8 has none). They are made once and destroyed when the library is unloaded.
    void BuildDefaultDummyParameterList();

private:
    // The steps every AddParameter... full form shares once the parameter exists.
    void AddCreatedParameter(Parameter* parameter, unsigned int id, std::string name, std::string displayName,
                             std::string description, ParameterValidator* validator, bool readOnly, bool visible);

    std::string m_Name;
    std::string m_DisplayName;
    std::string m_Description;
    std::vector<Parameter*> m_Parameters;
    std::map<unsigned int, Parameter*> m_DummyParameters;
    std::vector<IParameterListObserver*> m_Observers;
};
