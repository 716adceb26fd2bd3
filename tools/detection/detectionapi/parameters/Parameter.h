#pragma once

#include "detectionapi/Export.h"
#include "detectionapi/parameters/ParameterType.h"

#include <string>
#include <vector>

class IParameterObserver;

/// A typed setting bound to a variable that its creator owns. Reads and writes go through to
/// that variable; observers may veto a new value and are told about every change.
///
/// The order of the virtual operations is a contract with plug-in modules and hosts.
/// Parameters are destroyed through DeleteThis(), never with delete, so that the library frees
/// what it allocated even when the call comes from a plug-in module.
class DETECTIONAPI_EXPORT Parameter
{
protected:
    // Declared first, so that it takes the first virtual slot. Not public: parameters are
    // destroyed through DeleteThis().
    virtual ~Parameter();

public:
    /// A colour as the colour parameters copy it: one 32-bit member they carry along without
    /// interpreting it, then the red, green, blue and alpha channels.
    struct Color
    {
        /// How a colour parameter presents its colour; only RGBA changes anything (the type).
        enum ColorFormat : int
        {
            ColorFormatRGB = 0,
            ColorFormatRGBA = 1
        };

        unsigned int Reserved = 0;  ///< copied with the colour, never interpreted
        unsigned char Red = 0;
        unsigned char Green = 0;
        unsigned char Blue = 0;
        unsigned char Alpha = 0;
    };

    /// A parameter with ID -1 (all bits set), empty texts, no observers, visible, writable and
    /// no image (-1).
    Parameter();
    /// Copies every field, the observers included: the copy has the same observers.
    Parameter(const Parameter& other);

    /// The parameter's type tag.
    virtual ParameterType Type() const = 0;
    /// Replaces the name, the key under which the parameter is saved.
    virtual void SetName(std::string name);
    /// Replaces the text shown to a user as the parameter's name.
    virtual void SetDisplayName(std::string displayName);
    /// Replaces the description.
    virtual void SetDescription(std::string description);
    /// The stored name; valid until the name is next set or the parameter is destroyed.
    virtual const char* GetName();
    /// The stored display name; valid until it is next set or the parameter is destroyed.
    virtual const char* GetDisplayName();
    /// The stored description; valid until it is next set or the parameter is destroyed.
    virtual const char* GetDescription();
    /// Replaces the image index (-1: no image); tells no observer.
    virtual void SetImageIndex(int imageIndex);
    /// The image index, -1 for none.
    virtual int GetImageIndex();
    /// Stores the flag, then tells every observer that the parameter changed (even if it had the
    /// flag already).
    virtual void SetVisible(bool visible);
    /// Stores the flag, then tells every observer that the parameter changed. A read-only
    /// parameter refuses new values.
    virtual void SetReadOnly(bool readOnly);
    /// Whether the parameter is to be shown.
    virtual bool IsVisible() const;
    /// Whether the parameter refuses new values.
    virtual bool IsReadOnly() const;
    /// Registers an observer after those already registered; null and repeats are ignored.
    virtual void AddObserver(IParameterObserver* observer);
    /// Unregisters an observer; the last observer takes its place in the order. Unknown
    /// observers are ignored.
    virtual void RemoveObserver(IParameterObserver* observer);
    /// Destroys the parameter and frees it with the library's allocator.
    virtual void DeleteThis();
    /// Binds the parameter to another variable of its value type; tells no observer.
    virtual void SetVariablePointer(void* variable) = 0;
    /// The bound variable.
    virtual void* GetVariablePointer() = 0;
    /// Copies the value of another parameter of the same type, through the change protocol.
    /// Parameters of another type, and this base, copy nothing.
    virtual void operator=(const Parameter& other);
    /// Copies the value into the buffer in the layout of the parameter's type.
    virtual void GetValue(void* buffer, unsigned int size) const = 0;
    /// Writes the value held in the buffer, through the change protocol.
    virtual void SetValue(const void* buffer, unsigned int size) = 0;
    /// Replaces the text with the value as text.
    virtual void GetDisplayValue(std::string& text) const = 0;

    /// Sets the numeric ID; a parameter list assigns it.
    void SetParameterID(unsigned int id);
    /// The numeric ID, -1 (all bits set) until one is assigned.
    unsigned int GetParameterID() const;

protected:
    /// Tells every observer, in order, that something about the parameter may have changed.
    void NotifyChanged();
    /// Tells every observer, in order, that a new value has just been written.
    void NotifyTranslate();
    /// Asks the observers in order; stops at and returns false on the first veto.
    bool ObserversAllowChange(const void* proposedValue, unsigned int size);

    /// The change protocol of every typed write: ask the observers about the proposed value; if
    /// none vetoes and the parameter is writable, run write() and tell them the value was
    /// written; in every case tell them the parameter changed.
    template <class Write>
    void ChangeValue(const void* proposedValue, Write&& write)
    {
        if (ObserversAllowChange(proposedValue, 0) && !IsReadOnly())
        {
            write();
            NotifyTranslate();
        }
        NotifyChanged();
    }

private:
    unsigned int m_ID;
    std::string m_Name;
    std::string m_DisplayName;
    std::string m_Description;
    std::vector<IParameterObserver*> m_Observers;
    bool m_Visible;
    bool m_ReadOnly;
    int m_ImageIndex;
};
