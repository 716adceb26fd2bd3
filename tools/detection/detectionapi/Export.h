#pragma once

/// Marks the classes and functions that the library exports to hosts and plug-in modules.
/// Everything else in the library is hidden.
#if defined(_WIN32)
#  if defined(DETECTIONAPI_BUILDING)
#    define DETECTIONAPI_EXPORT __declspec(dllexport)
#  else
#    define DETECTIONAPI_EXPORT __declspec(dllimport)
#  endif
#else
#  define DETECTIONAPI_EXPORT __attribute__((visibility("default")))
#endif

/// Marks a printf-style function so the compiler checks its callers' formats.
/// fmt and first are 1-based argument positions (count the implicit this of a member).
#if defined(__MINGW32__)
#  define DETECTIONAPI_PRINTF(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#elif defined(__GNUC__) || defined(__clang__)
#  define DETECTIONAPI_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#  define DETECTIONAPI_PRINTF(fmt, first)
#endif

/// Marks the entry points "GetPluginManagerAPIInterface" and "DetectionModuleExtensionsEntry" of a
/// plug-in module, so that the module exports them (plug-ins are built with hidden visibility too).
#if defined(_WIN32)
#  define DETECTIONAPI_PLUGIN_EXPORT __declspec(dllexport)
#else
#  define DETECTIONAPI_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
