#pragma once

// The registry calls the configuration reader and writer need, shaped after the Windows registry
// functions they stand for (create or open a key with access rights, query a value, set a value,
// close a key). Constants carry the Windows numbers, so the Windows build passes them through.
//
// Elsewhere the calls work on the library's own store (see posix/registry/README.md): keys form
// a tree addressed by '\'-separated paths; key and value names compare case-insensitively (ASCII
// only) and keep the case they were first written in; value data is kept byte for byte. What is
// set through one open key is committed together when that key is closed.

#include "detectionapi/platform/RegistryKey.h"

#include <cstdint>
#include <string>

namespace Platform
{
namespace Registry
{

/// Value types.
enum : std::uint32_t
{
    TypeSz = 1,       ///< a NUL-terminated text
    TypeBinary = 3,   ///< any bytes
    TypeDword = 4,    ///< a 32-bit number
    TypeMultiSz = 7,  ///< texts, each with its NUL, closed by one more NUL
};

/// Access rights of an open key; a call needing a right the key was not opened with is denied.
enum : std::uint32_t
{
    AccessQueryValue = 0x0001,
    AccessSetValue = 0x0002,
    AccessCreateSubKey = 0x0004,
    AccessRead = 0x20019,
    AccessWrite = 0x20006,
    AccessAll = 0xF003F,
};

/// What `CreateKey` found.
enum : std::uint32_t
{
    CreatedNewKey = 1,
    OpenedExistingKey = 2,
};

/// Results of every call.
enum : long
{
    Success = 0,
    ErrorFileNotFound = 2,       ///< no such key or value
    ErrorAccessDenied = 5,       ///< right missing, or the store file is not a plain file
    ErrorInvalidHandle = 6,      ///< not a key handle, or one already closed
    ErrorInvalidParameter = 87,  ///< bad type, size or name
    ErrorBadPathname = 161,      ///< a path with an empty component
    ErrorMoreData = 234,         ///< the caller's buffer is too small
    ErrorIoFailed = 1016,        ///< the store could not be read or written
};

/// Opens the key at `subKey` below `parent`, creating it if it does not exist (an empty or null
/// `subKey` opens `parent` itself). On success `*result` is a new handle that must be closed
/// with `CloseKey`, and `*disposition` (if not null) tells whether the key was new.
long CreateKey(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result, std::uint32_t* disposition);

/// Opens the existing key at `subKey` below `parent`; fails with ErrorFileNotFound when there is
/// none. On success `*result` must be closed with `CloseKey`.
long OpenKey(HKEY parent, const char* subKey, std::uint32_t access, HKEY* result);

/// Reads the value `name` (null or empty: the key's unnamed value). With `data` null only the
/// size is reported in `*size`; otherwise `*size` is the buffer size on entry and the data size
/// on return, and a buffer that is too small gives ErrorMoreData. `type` may be null.
long QueryValue(HKEY key, const char* name, std::uint32_t* type, unsigned char* data, std::uint32_t* size);

/// Sets the value `name` to `size` bytes of `data` of the given type. The change is seen by
/// queries through this key at once and is stored when the key is closed; set on a root key
/// directly, it is stored at once.
long SetValue(HKEY key, const char* name, std::uint32_t type, const unsigned char* data, std::uint32_t size);

/// Closes the key, first storing what was set through it; returns whether that succeeded.
/// The handle is invalid afterwards whatever the result. Root keys are not closed.
long CloseKey(HKEY key);

/// Why the store refused the last change this thread tried to store: the store's file, then the
/// system's reason ("<file>: cannot write <file>: No space left on device"). Empty when that
/// store succeeded, or none failed, and on Windows, whose registry keeps no file of ours.
std::string LastStoreFailure();

}  // namespace Registry
}  // namespace Platform
