# What a user of an installed tree reads and copies: the licence, the guides, the example
# plug-ins with their CMake project, and the fleet recipes' files (share/doc/detectionapi/ and
# share/detectionapi/). On Linux also the systemd units of the metrics recipe, installed where
# systemd looks for a package's units and enabled by nobody but the administrator.

set(_doc "${CMAKE_INSTALL_DATADIR}/doc/detectionapi")
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${_doc}")
if(WIN32)
  # The zip's top folder is what its user sees first.
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
endif()
install(FILES
  "${PROJECT_SOURCE_DIR}/docs/plugins.md"
  "${PROJECT_SOURCE_DIR}/docs/fleet.md"
  "${PROJECT_SOURCE_DIR}/docs/profiles.md"
  "${PROJECT_SOURCE_DIR}/docs/detect-json.md"
  DESTINATION "${_doc}")
# The example plug-ins build from there against the installed package (find_package).
install(FILES
  "${PROJECT_SOURCE_DIR}/examples/plugins/CMakeLists.txt"
  "${PROJECT_SOURCE_DIR}/examples/plugins/ExampleIds.h"
  "${PROJECT_SOURCE_DIR}/examples/plugins/ExampleKeys.h"
  "${PROJECT_SOURCE_DIR}/examples/plugins/JudgeModule.cpp"
  "${PROJECT_SOURCE_DIR}/examples/plugins/ProbeModule.cpp"
  "${PROJECT_SOURCE_DIR}/examples/plugins/example_judge.intr.ini"
  DESTINATION "${_doc}/examples/plugins")

if(NOT WIN32)
  # The fleet recipes' files, which docs/fleet.md names by these installed paths.
  install(PROGRAMS "${PROJECT_SOURCE_DIR}/contrib/ansible/detectionapi.fact"
    DESTINATION "${DETECTIONAPI_INSTALL_DATADIR}/contrib/ansible")
  install(FILES "${PROJECT_SOURCE_DIR}/contrib/ansible/detectionapi-fact.yml"
    DESTINATION "${DETECTIONAPI_INSTALL_DATADIR}/contrib/ansible")
  install(FILES "${PROJECT_SOURCE_DIR}/contrib/prometheus/detectionapi-rules.yml"
    DESTINATION "${DETECTIONAPI_INSTALL_DATADIR}/contrib/prometheus")

  # The service names the installed program; the source says /usr/bin/detect, the package's.
  set(_units "${PROJECT_BINARY_DIR}/systemd")
  file(READ "${PROJECT_SOURCE_DIR}/contrib/systemd/detectionapi-metrics.service" _service)
  string(REPLACE "/usr/bin/detect" "${CMAKE_INSTALL_FULL_BINDIR}/detect" _service "${_service}")
  file(WRITE "${_units}/detectionapi-metrics.service" "${_service}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/contrib/systemd/detectionapi-metrics.service")
  # Where systemd reads the units of packages: <prefix>/lib/systemd/system, /usr/lib/systemd/system
  # in the Debian package (not the multiarch library folder).
  install(FILES "${_units}/detectionapi-metrics.service" "${PROJECT_SOURCE_DIR}/contrib/systemd/detectionapi-metrics.timer"
    DESTINATION lib/systemd/system)
endif()
