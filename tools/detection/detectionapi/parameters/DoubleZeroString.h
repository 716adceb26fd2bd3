#pragma once

#include "detectionapi/Export.h"

#include <cstdint>
#include <memory>
#include <vector>

/// A list of 8-bit texts kept in one buffer in the double-NUL layout: every entry followed by
/// its NUL, the whole list closed by one more NUL. The buffer can be handed on as it is (to the
/// registry as a multi-string value, or to another list); the start of every entry is kept
/// beside it, so an entry is found by index without scanning.
///
/// Pointers returned by Get and by the conversion point into the buffer and stay valid until the
/// next Add, AddDoubleZero, Empty, assignment or destruction.
class DETECTIONAPI_EXPORT DoubleZeroString
{
public:
    /// An empty list.
    DoubleZeroString();
    /// A list with every entry of the source, empty entries included.
    DoubleZeroString(const DoubleZeroString& other);
    /// Replaces the entries with every entry of the source, empty entries included.
    DoubleZeroString& operator=(const DoubleZeroString& other);
    virtual ~DoubleZeroString();

    /// Appends a copy of the text as one entry; an empty text makes an empty entry. The text may
    /// point into this list's own buffer.
    void Add(const char* text);
    /// Appends every entry of a double-NUL list in order, up to its first empty text (which in
    /// that layout cannot be told from the end). The list may be this list's own buffer.
    void AddDoubleZero(const char* list);
    /// Removes every entry and returns to the initial 256-byte buffer.
    void Empty();

    /// The entry at the index, or null when the index is not below GetCount.
    const char* Get(unsigned int index) const;
    /// The number of entries.
    unsigned int GetCount() const;
    /// The index of the first entry equal to the text (byte-wise, case-sensitive), or -1.
    int Find(const char* text) const;
    /// The length of the entry at the index without its NUL, or 0 when the index is not below
    /// GetCount.
    unsigned int Length(unsigned int index) const;
    /// The number of bytes of the double-NUL list, closing NUL included.
    unsigned int Size() const;
    /// The buffer itself: the double-NUL list.
    operator const char*() const;

private:
    void Grow(unsigned int requiredSize);
    void DeleteBuffer();

    std::vector<std::uint32_t> m_EntryStarts;
    std::unique_ptr<char[]> m_Buffer;
    std::uint32_t m_Capacity;
    std::uint32_t m_UsedLength;
};
