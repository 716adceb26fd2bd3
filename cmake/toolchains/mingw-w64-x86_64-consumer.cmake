# Cross build for 64-bit Windows with the MinGW-w64 compilers (Debian: g++-mingw-w64-x86-64-posix)
# against this unpacked or installed detectionapi package: a host or plug-in project passes
#   -DCMAKE_TOOLCHAIN_FILE=<package>/lib/cmake/detectionapi/mingw-w64-x86_64-consumer.cmake
# and finds the package with find_package(detectionapi). The "posix" flavour (POSIX threads, SEH)
# is the library's: modules share its C++ runtime, so they must be built with it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triple x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_triple}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_triple}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_triple}-windres)

# The package's own prefix, three folders up from this file, joins the cross sysroot as a search
# root, so find_package finds the package while the build machine's own packages stay out.
get_filename_component(_detectionapi_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${_triple} "${_detectionapi_prefix}")
list(APPEND CMAKE_PREFIX_PATH "/")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
