#pragma once

#include <windows.h>

namespace Platform
{
namespace Internal
{
/// Owns a handle that Close gives back; an invalid handle (null or INVALID_HANDLE_VALUE) is not closed.
template <BOOL(WINAPI* Close)(HANDLE)>
class ScopedHandle
{
public:
    explicit ScopedHandle(HANDLE handle) : m_Handle(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle()
    {
        if (IsValid())
            Close(m_Handle);
    }
    HANDLE Get() const { return m_Handle; }
    bool IsValid() const { return m_Handle != nullptr && m_Handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_Handle;
};
}  // namespace Internal
}  // namespace Platform
