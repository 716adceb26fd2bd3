/*
 * Holds what parameters of every type share: identity, texts, flags and the observer list. The
 * value is left to the derived classes, whose typed writes run through ChangeValue in the header:
 * it calls ObserversAllowChange, then, if nobody vetoes and the parameter is writable, the write
 * and NotifyTranslate, and in either case NotifyChanged. Setting a flag tells the observers too,
 * whereas texts, image index and ID change silently.
 */
#include "detectionapi/parameters/Parameter.h"

#include "detectionapi/parameters/IParameterObserver.h"
#include "detectionapi/parameters/internal/ObserverArray.h"

#include <utility>

Parameter::Parameter()
    : m_ID(static_cast<unsigned int>(-1)), m_Visible(true), m_ReadOnly(false), m_ImageIndex(-1)
{
}

Parameter::Parameter(const Parameter& other) = default;

Parameter::~Parameter() = default;

void Parameter::SetName(std::string name)
{
    m_Name = std::move(name);
}

void Parameter::SetDisplayName(std::string displayName)
{
    m_DisplayName = std::move(displayName);
}

void Parameter::SetDescription(std::string description)
{
    m_Description = std::move(description);
}

const char* Parameter::GetName()
{
    return m_Name.c_str();
}

const char* Parameter::GetDisplayName()
{
    return m_DisplayName.c_str();
}

const char* Parameter::GetDescription()
{
    return m_Description.c_str();
}

void Parameter::SetImageIndex(int imageIndex)
{
    m_ImageIndex = imageIndex;
}

int Parameter::GetImageIndex()
{
    return m_ImageIndex;
}

void Parameter::SetVisible(bool visible)
{
    m_Visible = visible;
    NotifyChanged();
}

void Parameter::SetReadOnly(bool readOnly)
{
    m_ReadOnly = readOnly;
    NotifyChanged();
}

bool Parameter::IsVisible() const
{
    return m_Visible;
}

bool Parameter::IsReadOnly() const
{
    return m_ReadOnly;
}

void Parameter::AddObserver(IParameterObserver* observer)
{
    ParametersInternal::AddObserver(m_Observers, observer);
}

void Parameter::RemoveObserver(IParameterObserver* observer)
{
    ParametersInternal::RemoveObserver(m_Observers, observer);
}

void Parameter::DeleteThis()
{
    // Compiled into the library, so the library's allocator frees what the library allocated.
    delete this;
}

// Being virtual, an assignment through a Parameter reference runs the derived type's override.
// This empty body keeps the target's name, ID, flags and observers from being overwritten by it.
void Parameter::operator=(const Parameter&)
{
}

void Parameter::SetParameterID(unsigned int id)
{
    m_ID = id;
}

unsigned int Parameter::GetParameterID() const
{
    return m_ID;
}

// The notification loops index the array and re-read its size, so an observer that adds or
// removes observers while it is called cannot make the loop read freed memory.

void Parameter::NotifyChanged()
{
    for (std::size_t i = 0; i < m_Observers.size(); ++i)
        m_Observers[i]->NotifyParameterChanged(this, 0);
}

void Parameter::NotifyTranslate()
{
    for (std::size_t i = 0; i < m_Observers.size(); ++i)
        m_Observers[i]->NotifyParameterTranslate(this, 0);
}

// Observers asked before a veto have already agreed to a value that is then not written, and a
// read-only parameter refuses it even after true. Only NotifyTranslate tells them that a write
// took place.
bool Parameter::ObserversAllowChange(const void* proposedValue, unsigned int size)
{
    for (std::size_t i = 0; i < m_Observers.size(); ++i)
    {
        if (!m_Observers[i]->AllowParameterChange(this, proposedValue, size))
            return false;
    }
    return true;
}
