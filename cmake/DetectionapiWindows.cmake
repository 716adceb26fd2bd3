# Settings of the Windows build with the MinGW-w64 compilers (see cmake/toolchains/).

# detectionapi_windows_host(<target>): on Windows, gives the program the manifest that finds the
# library in bin/detectionapi/. Nothing elsewhere.
function(detectionapi_windows_host target)
  if(WIN32 AND MINGW)
    add_dependencies(${target} detectionapi_host_manifest)
    target_link_libraries(${target} PRIVATE "${DETECTIONAPI_HOST_MANIFEST_OBJECT}")
  endif()
endfunction()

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
# The staged copies lose their debug information (Debian's libstdc++-6.dll carries 23 MB of it,
# which every process would map).
set(DETECTIONAPI_RUNTIME_DLLS)
file(MAKE_DIRECTORY "${DETECTIONAPI_STAGE_LIBDIR}")
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${_dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "The MinGW runtime DLL ${_dll} is not found by ${CMAKE_CXX_COMPILER} -print-file-name")
  endif()
  set(_staged "${DETECTIONAPI_STAGE_LIBDIR}/${_dll}")
  if(CMAKE_STRIP)
    execute_process(COMMAND "${CMAKE_STRIP}" --strip-debug -o "${_staged}" "${_path}" RESULT_VARIABLE _stripped)
  endif()
  if(NOT CMAKE_STRIP OR NOT _stripped EQUAL 0)
    file(COPY "${_path}" DESTINATION "${DETECTIONAPI_STAGE_LIBDIR}")
  endif()
  list(APPEND DETECTIONAPI_RUNTIME_DLLS "${_staged}")
endforeach()
install(FILES ${DETECTIONAPI_RUNTIME_DLLS} DESTINATION "${DETECTIONAPI_INSTALL_LIBDIR}")

# The library's folder is a private assembly named "detectionapi": its manifest lists the DLL and
# the runtime DLLs, and a program whose manifest depends on the assembly gets them from
# bin/detectionapi/ before its first instruction, with no PATH and no code of its own. The
# assembly's version follows the binary interface, which only grows within a major version.
set(DETECTIONAPI_ASSEMBLY_VERSION "${PROJECT_VERSION_MAJOR}.0.0.0")
set(_assembly "${DETECTIONAPI_STAGE_LIBDIR}/detectionapi.manifest")
file(WRITE "${_assembly}" "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>
<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">
  <assemblyIdentity type=\"win32\" name=\"detectionapi\" version=\"${DETECTIONAPI_ASSEMBLY_VERSION}\" processorArchitecture=\"amd64\"/>
  <file name=\"detectionapi.dll\"/>
  <file name=\"libstdc++-6.dll\"/>
  <file name=\"libgcc_s_seh-1.dll\"/>
  <file name=\"libwinpthread-1.dll\"/>
</assembly>
")
install(FILES "${_assembly}" DESTINATION "${DETECTIONAPI_INSTALL_LIBDIR}")

# The program side: a manifest resource depending on the assembly, compiled once into an object
# file that every host links (detect, the examples, and through the installed package any host).
set(_host_manifest "${CMAKE_BINARY_DIR}/detectionapi-host.manifest")
file(WRITE "${_host_manifest}" "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>
<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type=\"win32\" name=\"detectionapi\" version=\"${DETECTIONAPI_ASSEMBLY_VERSION}\" processorArchitecture=\"amd64\"/>
    </dependentAssembly>
  </dependency>
</assembly>
")
file(WRITE "${CMAKE_BINARY_DIR}/detectionapi-host.rc" "1 24 \"${_host_manifest}\"\n")
set(DETECTIONAPI_HOST_MANIFEST_OBJECT "${CMAKE_BINARY_DIR}/detectionapi-host-manifest.o")
add_custom_command(OUTPUT "${DETECTIONAPI_HOST_MANIFEST_OBJECT}"
  COMMAND "${CMAKE_RC_COMPILER}" -O coff -i "${CMAKE_BINARY_DIR}/detectionapi-host.rc" -o "${DETECTIONAPI_HOST_MANIFEST_OBJECT}"
  DEPENDS "${_host_manifest}" VERBATIM)
add_custom_target(detectionapi_host_manifest DEPENDS "${DETECTIONAPI_HOST_MANIFEST_OBJECT}")
install(FILES "${DETECTIONAPI_HOST_MANIFEST_OBJECT}" DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/detectionapi")
# Host and plug-in projects cross-build against the installed package with this toolchain file.
install(FILES "${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-w64-x86_64-consumer.cmake"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}/cmake/detectionapi")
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
