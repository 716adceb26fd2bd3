#pragma once

/// The registry key handle that `Detection::RegConfigWriter` and `Detection::RegConfigReader`
/// take, with the root keys a host passes to them.
///
/// On Windows `HKEY` is the system's own handle type: this declaration is the one the Windows
/// headers make, so the two agree and the root keys come from the Windows headers. Elsewhere
/// `HKEY` is an opaque handle into the library's own registry store, and each root key below
/// has a store file of its own.

#if defined(_WIN32)

struct HKEY__;
typedef struct HKEY__* HKEY;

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
