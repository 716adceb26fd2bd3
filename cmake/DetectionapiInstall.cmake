# Installation: headers under <prefix>/include/detectionapi/, the library in its own folder
# (DETECTIONAPI_INSTALL_LIBDIR, see the top CMakeLists), a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

set(_package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/detectionapi")

get_property(_headers GLOBAL PROPERTY DETECTIONAPI_PUBLIC_HEADERS)
set(_root "${PROJECT_SOURCE_DIR}/tools/detection/detectionapi")
foreach(_header IN LISTS _headers)
  file(RELATIVE_PATH _rel "${_root}" "${_header}")
  get_filename_component(_dir "${_rel}" DIRECTORY)
  install(FILES "${_header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/detectionapi/${_dir}")
endforeach()

install(TARGETS detectionapi EXPORT detectionapiTargets
  LIBRARY DESTINATION "${DETECTIONAPI_INSTALL_LIBDIR}"
  RUNTIME DESTINATION "${DETECTIONAPI_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

# The C functions' module-definition file, for hosts whose toolchain makes the DLL's import library
# from it (an MSVC host: lib /def:detectionapi_c.def /machine:x64).
if(WIN32)
  install(FILES "${_root}/detectionapi_c.def" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()

install(EXPORT detectionapiTargets NAMESPACE detectionapi:: DESTINATION "${_package_dir}")
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/detectionapiConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/detectionapiConfig.cmake"
  INSTALL_DESTINATION "${_package_dir}"
  PATH_VARS DETECTIONAPI_INSTALL_LIBDIR DETECTIONAPI_INSTALL_PLUGINDIR DETECTIONAPI_INSTALL_DATADIR)
write_basic_package_version_file("${PROJECT_BINARY_DIR}/detectionapiConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/detectionapiConfig.cmake"
  "${PROJECT_BINARY_DIR}/detectionapiConfigVersion.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/DetectionapiPlugin.cmake"
  DESTINATION "${_package_dir}")

# The pkg-config file. On Linux it names the prefix the tree is installed to (known only when
# installing: cmake --install --prefix and cpack choose it then), so that its paths are clean
# ones; the Windows zip is unpacked anywhere, so there it finds the prefix from its own place.
if(WIN32)
  file(RELATIVE_PATH _to_prefix "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  set(DETECTIONAPI_PC_PREFIX "\${pcfiledir}/${_to_prefix}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/detectionapi.pc.in" "${PROJECT_BINARY_DIR}/detectionapi.pc" @ONLY)
else()
  install(CODE "
    set(DETECTIONAPI_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(DETECTIONAPI_INSTALL_LIBDIR \"${DETECTIONAPI_INSTALL_LIBDIR}\")
    set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/detectionapi.pc.in\" \"${PROJECT_BINARY_DIR}/detectionapi.pc\" @ONLY)")
endif()
install(FILES "${PROJECT_BINARY_DIR}/detectionapi.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
