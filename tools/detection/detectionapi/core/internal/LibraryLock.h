#pragma once

#include <mutex>

namespace Detection
{
/// The one lock over everything the library shares within a process: the plug-in managers and
/// the modules they load and unload, the parameter lists' shared state, the load notes, the
/// localization file and its cache. Every exported entry point holds it for its whole call, so a
/// second thread waits; it is recursive because a plug-in's callback runs with it held and may
/// call back into the library.
std::recursive_mutex& LibraryMutex();

/// Holds the library's lock while it lives.
class LibraryLock
{
public:
    LibraryLock() : m_Lock(LibraryMutex()) {}
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_Lock;
};
}  // namespace Detection
