# Settings of the Windows build with the MinGW-w64 compilers (see cmake/toolchains/).

# detectionapi_version_resource(<target> <description>): gives a Windows program or DLL a version
# resource with the project's version, which its file properties show. Nothing elsewhere.
function(detectionapi_version_resource target description)
  if(NOT (WIN32 AND CMAKE_RC_COMPILER))
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set(_version_file_type VFT_APP)
    set(_version_file_name "${target}.exe")
  else()
    set(_version_file_type VFT_DLL)
    set(_version_file_name "${target}.dll")
  endif()
  set(_version_description "${description}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc" @ONLY)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
endfunction()

if(NOT (WIN32 AND MINGW))
  return()
endif()
if(CMAKE_RC_COMPILER)
  enable_language(RC)
endif()

# Windows 7 is the oldest system the platform layer is written for (SetThreadErrorMode).
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601)

# MinGW's own C99 printf and scanf family instead of the system's msvcrt: the system's one
# differs between Windows versions (it rounds past 17 significant digits), so the texts the
# library formats would depend on the machine.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)

# The library and every module share one C and C++ runtime, the MinGW DLLs (libstdc++-6.dll,
# libgcc_s_seh-1.dll, libwinpthread-1.dll) shipped once in the library's folder: a module that
# carried a static copy would take thread-local storage slots at every load that its unload never
# gives back, until the process runs out of them. The library loads them from its folder, and a
# module finds them loaded already (Windows binds a DLL by its name). Programs keep their own
# static copy: they are loaded once, and a host need not ship the runtime beside itself.
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static")
set(DETECTIONAPI_RUNTIME_DLLS)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${_dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "The MinGW runtime DLL ${_dll} is not found by ${CMAKE_CXX_COMPILER} -print-file-name")
  endif()
  list(APPEND DETECTIONAPI_RUNTIME_DLLS "${_path}")
endforeach()
file(COPY ${DETECTIONAPI_RUNTIME_DLLS} DESTINATION "${DETECTIONAPI_STAGE_LIBDIR}")
install(FILES ${DETECTIONAPI_RUNTIME_DLLS} DESTINATION "${DETECTIONAPI_INSTALL_LIBDIR}")
# A DLL that marks nothing for export exports every symbol, the runtime's included, which then
# clashes with the runtime linked into each of its users; the runtime's symbols stay inside.
add_link_options(LINKER:--exclude-libs,ALL)

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(DETECTIONAPI_WINE NAMES wine wine64)
  if(DETECTIONAPI_WINE)
    # Tests run under Wine in a prefix of this build tree, created at the first run, with the
    # library's folder on the Windows PATH so that test programs find the DLL.
    set(DETECTIONAPI_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
    string(REPLACE "/" "\\" DETECTIONAPI_WINEPATH "Z:${DETECTIONAPI_STAGE_LIBDIR}")
    configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${CMAKE_BINARY_DIR}/wine-run.sh" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")
  else()
    message(STATUS "Wine not found: the Windows test programs are built but cannot be run here")
  endif()
endif()
