#pragma once

/// The registry key handle that `Detection::RegConfigWriter` and `Detection::RegConfigReader`
/// take, with the root keys a host passes to them.
///
/// On Windows `HKEY` and the root keys are the system's own, from its headers (the lean part,
/// without the `min` and `max` macros, which would break `std::min` and `std::max` in every file
/// that includes this one). Elsewhere
/// `HKEY` is an opaque handle into the library's own registry store, and each root key below
/// has a store file of its own.

#if defined(_WIN32)

#if !defined(NOMINMAX)
#define NOMINMAX
#define DETECTIONAPI_DEFINED_NOMINMAX
#endif
#if !defined(WIN32_LEAN_AND_MEAN)
#define WIN32_LEAN_AND_MEAN
#define DETECTIONAPI_DEFINED_WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#if defined(DETECTIONAPI_DEFINED_NOMINMAX)
#undef NOMINMAX
#undef DETECTIONAPI_DEFINED_NOMINMAX
#endif
#if defined(DETECTIONAPI_DEFINED_WIN32_LEAN_AND_MEAN)
#undef WIN32_LEAN_AND_MEAN
#undef DETECTIONAPI_DEFINED_WIN32_LEAN_AND_MEAN
#endif

#else

#include <cstdint>

namespace Detection
{
/// Opaque: a handle is made by the library's registry calls and only ever passed back to them.
struct RegistryKeyHandle;
}  // namespace Detection

typedef Detection::RegistryKeyHandle* HKEY;

/// The settings of the user running the program.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
/// The settings of the machine. The store keeps them beside the user's own, so on this platform
/// they are private to the user as well.
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

#endif
