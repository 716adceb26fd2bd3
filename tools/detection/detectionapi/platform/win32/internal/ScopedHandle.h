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
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle()
    {
        if (IsValid())
            Close(m_handle);
    }
    HANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};
}  // namespace Internal
}  // namespace Platform
