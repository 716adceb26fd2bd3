#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/Parameter.h"

#include <string>

class IParameterObserver;
class ParameterList;

/// A parameter whose value is a nested parameter list, which it refers to but never owns; the
/// list must outlive the parameter. Type 9; displays as "ParameterList". Observers registered on
/// it are also registered on every parameter of the nested list, at every depth.
class DETECTIONAPI_EXPORT ParameterParameterList : public Parameter
{
public:
    /// Refers to the list; base defaults otherwise.
    explicit ParameterParameterList(ParameterList* list);
    /// Copies the base fields and the list pointer.
    ParameterParameterList(const ParameterParameterList& other);
    /// Takes over only the list pointer; identity, texts, flags and observers stay.
    ParameterParameterList& operator=(const ParameterParameterList& other);

    /// ParameterTypeParameterList.
    ParameterType Type() const override;
    /// Registers the observer on this parameter and, when there is a nested list, on every
    /// parameter of it (and so of the lists nested in it).
    void AddObserver(IParameterObserver* observer) override;
    /// Unregisters the observer here and from every parameter of the nested list, at every depth.
    void RemoveObserver(IParameterObserver* observer) override;
    /// Replaces the list pointer with the given one; tells no observer.
    void SetVariablePointer(void* variable) override;
    /// The list pointer.
    void* GetVariablePointer() override;
    /// From another nested-list parameter: its list pointer, through the change protocol; from
    /// any other type: nothing.
    void operator=(const Parameter& other) override;
    /// The list pointer's bytes into the buffer; the size is ignored.
    void GetValue(void* buffer, unsigned int size) const override;
    /// The buffer holds a ParameterList*, written through the typed write; the size is ignored.
    void SetValue(const void* buffer, unsigned int size) override;
    /// Always "ParameterList".
    void GetDisplayValue(std::string& text) const override;
    /// The list pointer; tells no observer.
    virtual void GetValue(ParameterList*& value) const;
    /// The change protocol with the proposed list pointer itself; on acceptance the pointer is
    /// replaced. The parameter's observers are not registered on the new list's parameters.
    virtual void SetValue(ParameterList* value);

protected:
    ~ParameterParameterList() override;

private:
    ParameterList* m_List;
};
