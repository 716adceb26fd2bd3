# Installation: headers under <prefix>/include/detectionapi/, the library in its own folder
# <prefix>/lib/detectionapi/ (plug-ins are discovered below the library, so it must not sit in a
# shared library folder), a CMake package and a pkg-config file.
get_property(_headers GLOBAL PROPERTY DETECTIONAPI_PUBLIC_HEADERS)
set(_root "${PROJECT_SOURCE_DIR}/tools/detection/detectionapi")
foreach(_header IN LISTS _headers)
  file(RELATIVE_PATH _rel "${_root}" "${_header}")
  get_filename_component(_dir "${_rel}" DIRECTORY)
  install(FILES "${_header}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/detectionapi/${_dir}")
endforeach()

install(TARGETS detectionapi EXPORT detectionapiTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/detectionapi"
  RUNTIME DESTINATION "${CMAKE_INSTALL_LIBDIR}/detectionapi"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}/detectionapi")
