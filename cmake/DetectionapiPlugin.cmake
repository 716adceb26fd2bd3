# detectionapi_add_plugin(<name> TEST|INTERPRETER SOURCES <files>...
#                         [TEXTS <files>...] [OUTPUT_DIRECTORY <dir>] [INSTALL [DESTINATION <dir>]])
#
# Builds a plug-in module <name>.tst (TEST) or <name>.intr (INTERPRETER), without a "lib"
# prefix, linked against the detection library. The library discovers modules in its own
# directory tree (and in the folders DETECTIONAPI_PLUGIN_PATH names), so put the module there:
# OUTPUT_DIRECTORY for the build tree; INSTALL installs it, by default into the plug-in folder of
# the detection package it is built against (DETECTIONAPI_PLUGIN_INSTALL_DIR), or into
# DESTINATION, a folder of the plug-in project's own (relative: below its install prefix).
# TEXTS are the module's display texts, INI files with a [localization] section, put beside the
# module in the build tree and installed beside it: name them after the module's whole file name,
# "<module file name>.ini" (mymodule.intr.ini) and "<module file name>.<lang>.ini" for a language
# (mymodule.intr.de.ini). The library looks in them for a text its localization file lacks.
function(detectionapi_add_plugin name kind)
  cmake_parse_arguments(PARSE_ARGV 2 _plugin "INSTALL" "OUTPUT_DIRECTORY;DESTINATION" "SOURCES;TEXTS")
  if(kind STREQUAL "TEST")
    set(_suffix ".tst")
  elseif(kind STREQUAL "INTERPRETER")
    set(_suffix ".intr")
  else()
    message(FATAL_ERROR "detectionapi_add_plugin(${name}): kind must be TEST or INTERPRETER, not '${kind}'")
  endif()
  if(NOT _plugin_SOURCES)
    message(FATAL_ERROR "detectionapi_add_plugin(${name}): SOURCES is required")
  endif()
  if(_plugin_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "detectionapi_add_plugin(${name}): unknown arguments '${_plugin_UNPARSED_ARGUMENTS}'")
  endif()
  set(_texts "")
  foreach(_text IN LISTS _plugin_TEXTS)
    get_filename_component(_text "${_text}" ABSOLUTE)
    if(NOT _text MATCHES "\\.ini$")
      message(FATAL_ERROR "detectionapi_add_plugin(${name}): TEXTS takes .ini files, not '${_text}'")
    endif()
    if(NOT EXISTS "${_text}")
      message(FATAL_ERROR "detectionapi_add_plugin(${name}): no texts file '${_text}'")
    endif()
    list(APPEND _texts "${_text}")
  endforeach()
  if(DEFINED _plugin_DESTINATION AND NOT _plugin_INSTALL)
    message(FATAL_ERROR "detectionapi_add_plugin(${name}): DESTINATION is given with INSTALL only")
  endif()

  add_library(${name} MODULE ${_plugin_SOURCES})
  target_link_libraries(${name} PRIVATE detectionapi::detectionapi)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX "${_suffix}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32 AND NOT APPLE)
    # The library asks a module for its entry point and its optional hooks alone. The standard
    # templates the module instantiates stay its own, so the loader neither exports nor looks them up.
    set(_exports "${CMAKE_CURRENT_BINARY_DIR}/detectionapi_plugin_exports.map")
    file(CONFIGURE OUTPUT "${_exports}" CONTENT "{\n  global: GetPluginManagerAPIInterface; DetectionModuleExtensionsEntry;\n  local: *;\n};\n")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${_exports}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${_exports}")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT WIN32)
    # GCC's unique global symbols would pin the module in memory: freeing it must unload it.
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
  endif()
  if(_plugin_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${_plugin_OUTPUT_DIRECTORY}"
      RUNTIME_OUTPUT_DIRECTORY "${_plugin_OUTPUT_DIRECTORY}")
  endif()
  if(_texts)
    # Beside the module wherever it is built, so a run from the build tree finds them too.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${_texts} "$<TARGET_FILE_DIR:${name}>"
      VERBATIM)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${_texts})
    target_sources(${name} PRIVATE ${_texts})
    set_source_files_properties(${_texts} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  if(_plugin_INSTALL)
    set(_destination "${DETECTIONAPI_PLUGIN_INSTALL_DIR}")
    if(DEFINED _plugin_DESTINATION)
      set(_destination "${_plugin_DESTINATION}")
    endif()
    if(NOT _destination)
      message(FATAL_ERROR "detectionapi_add_plugin(${name}): no DESTINATION, and DETECTIONAPI_PLUGIN_INSTALL_DIR is not set")
    endif()
    # The library loads its modules itself, so a module finds the library loaded already by its
    # name and needs no search path of its own, staged no more than installed. The build path
    # CMake would give it (padded for the install step with an empty entry, which the loader reads
    # as the working directory) would let a vendor library a module opens come from ".".
    set_target_properties(${name} PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
    # A module is a LIBRARY on Linux and a RUNTIME file (a DLL) on Windows.
    install(TARGETS ${name} LIBRARY DESTINATION "${_destination}" RUNTIME DESTINATION "${_destination}")
    if(_texts)
      install(FILES ${_texts} DESTINATION "${_destination}")
    endif()
  endif()
endfunction()
