# Packages of the installed tree: a Debian package (cpack -G DEB, see scripts/package-deb.sh)
# and a zip of the Windows tree (cpack -G ZIP in the cross build, see scripts/package-windows.sh).
# The version is the project's: the packages, the library's file name and the host's --version
# all show the one number of the top CMakeLists.

set(CPACK_PACKAGE_NAME detectionapi)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The detectionapi authors")
set(CPACK_PACKAGE_CONTACT "detectionapi maintainers <maintainers@detectionapi.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "system-requirements detection library with plug-ins and tool")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/packaging/description.txt")
set(CPACK_STRIP_FILES ON)
# Nothing from the build machine's paths or owners.
set(CPACK_SET_DESTDIR OFF)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian: one package, version <project version>-<revision>.
set(DETECTIONAPI_DEBIAN_REVISION 1 CACHE STRING "Debian revision of the package")
set(DETECTIONAPI_DEBIAN_VERSION "${PROJECT_VERSION}-${DETECTIONAPI_DEBIAN_REVISION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${DETECTIONAPI_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library sits in its own folder, out of the loader's search: dpkg-shlibdeps finds it in the
# build's staged tree (it belongs to this package, so no dependency comes of it).
# detect names the library as "$ORIGIN/../lib/detectionapi/libdetectionapi.so.1"
# (host/detect/CMakeLists.txt), which dpkg-shlibdeps looks for literally below each folder it
# searches: one folder holds an empty "$ORIGIN" folder and, where the path then leads, a link to
# the staged library folder.
if(NOT WIN32)
  set(_shlibdeps "${PROJECT_BINARY_DIR}/shlibdeps")
  file(RELATIVE_PATH _to_library "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${DETECTIONAPI_INSTALL_LIBDIR}")
  cmake_path(SET _origin_target NORMALIZE "${_shlibdeps}/$ORIGIN/${_to_library}")
  file(MAKE_DIRECTORY "${_shlibdeps}/$ORIGIN")
  cmake_path(GET _origin_target PARENT_PATH _origin_parent)
  file(MAKE_DIRECTORY "${_origin_parent}")
  file(CREATE_LINK "${DETECTIONAPI_STAGE_LIBDIR}" "${_origin_target}" SYMBOLIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${DETECTIONAPI_STAGE_LIBDIR}" "${_shlibdeps}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# The files a Debian package carries beside the installed tree: its copyright file and its
# changelogs (compressed, without names or times inside, so that two builds are alike).
option(DETECTIONAPI_DEBIAN_DOCS "Install the copyright file and changelogs of the Debian package" OFF)
if(DETECTIONAPI_DEBIAN_DOCS)
  set(_doc "${CMAKE_INSTALL_DATADIR}/doc/detectionapi")
  set(_out "${PROJECT_BINARY_DIR}/debian-doc")
  # The changelog entry's date is the date of the CHANGELOG.md entry of this version.
  file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" _entry REGEX "^## \\[${PROJECT_VERSION}\\] - ")
  if(NOT _entry MATCHES "- ([0-9]+-[0-9]+-[0-9]+)$")
    message(FATAL_ERROR "CHANGELOG.md has no entry '## [${PROJECT_VERSION}] - YYYY-MM-DD'")
  endif()
  execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 12:00:00"
    OUTPUT_VARIABLE DETECTIONAPI_DEBIAN_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${_out}/changelog.Debian" @ONLY)
  add_custom_command(OUTPUT "${_out}/changelog.Debian.gz" "${_out}/changelog.gz"
    COMMAND gzip -9nc "${_out}/changelog.Debian" > "${_out}/changelog.Debian.gz"
    COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/CHANGELOG.md" > "${_out}/changelog.gz"
    DEPENDS "${_out}/changelog.Debian" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
    VERBATIM)
  add_custom_target(detectionapi_debian_docs ALL DEPENDS "${_out}/changelog.Debian.gz" "${_out}/changelog.gz")
  install(FILES "${_out}/changelog.Debian.gz" "${_out}/changelog.gz"
                "${PROJECT_SOURCE_DIR}/packaging/debian/copyright"
    DESTINATION "${_doc}")
endif()

# Windows: a zip of the whole tree in one top folder, which starts where it is unpacked.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(WIN32)
  set(CPACK_SYSTEM_NAME win64)
endif()

include(CPack)
