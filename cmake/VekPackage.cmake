# The Debian packages (`./dev package`; cpack in a tree configured for /usr):
#   libvekbase<major>  the shared library under its SONAME (component runtime)
#   libvekbase-dev     headers, the link library, the CMake package, the .pc file (dev)
#   vektool            the tool and its manual page (tool)
# each with its copyright file and changelog under /usr/share/doc/<package>. Configured with
# CMAKE_INSTALL_PREFIX=/usr, GNUInstallDirs puts the library in the multiarch folder
# (/usr/lib/<triplet>), and the install steps then leave out every run path.
set(VEKBASE_PACKAGE_CONTACT "vekbase maintainers <maintainers@vekbase.invalid>"
  CACHE STRING "Maintainer named in the Debian packages")
set(VEK_DEB_RUNTIME libvekbase${PROJECT_VERSION_MAJOR})
set(VEK_DEB_RELEASE 1)
set(VEK_DEB_VERSION ${PROJECT_VERSION}-${VEK_DEB_RELEASE})
set(VEK_DEB_MAINTAINER "${VEKBASE_PACKAGE_CONTACT}")

# Manual pages and changelogs go compressed, without name or time stamp (gzip -9n), so that
# two builds give the same bytes.
find_program(VEK_GZIP gzip REQUIRED)
function(vek_gzip source gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${VEK_GZIP} -9nkf ${source}
    DEPENDS ${source} VERBATIM)
endfunction()

set(VEK_DEB_DIR ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${VEK_DEB_DIR}/changelog.Debian
  @ONLY)
vek_gzip(${VEK_DEB_DIR}/changelog.Debian ${VEK_DEB_DIR}/changelog.Debian.gz)
set(vek_package_files ${VEK_DEB_DIR}/changelog.Debian.gz)
if(TARGET vektool_man)
  vek_gzip(${VEK_MAN_PAGE} ${VEK_MAN_PAGE}.gz)
  list(APPEND vek_package_files ${VEK_MAN_PAGE}.gz)
  install(FILES ${VEK_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
endif()
add_custom_target(vek_package_files ALL DEPENDS ${vek_package_files})

set(vek_components runtime dev)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VEK_DEB_RUNTIME})
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvekbase-dev)
if(TARGET vektool)
  list(APPEND vek_components tool)
  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME vektool)
endif()
# Each package's copyright file, changelog and lintian overrides (cmake/debian/overrides,
# each with its reason): installed only when cpack names the component, not by a plain
# `cmake --install`.
foreach(component ${vek_components})
  string(TOUPPER ${component} c)
  set(package ${CPACK_DEBIAN_${c}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${VEK_DEB_DIR}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}
    EXCLUDE_FROM_ALL)
  file(READ ${PROJECT_SOURCE_DIR}/cmake/debian/overrides overrides)
  string(REPLACE "@PACKAGE@" "${package}" overrides "${overrides}")
  file(WRITE ${VEK_DEB_DIR}/overrides/${package} "${overrides}")
  install(FILES ${VEK_DEB_DIR}/overrides/${package}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT ${component}
    EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_PACKAGE_NAME vekbase)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VEKBASE_PACKAGE_CONTACT}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${vek_components})
# Installed with DESTDIR into the staging tree, so that the install steps see the real prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # <package>_<version>-<release>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VEK_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "C++20 base library for desktop applications
vekbase offers string, stream, file-tree, string-table, checksum and ASCII85,
colour, drawing and processor routines, with six non-visual components.
.
This package holds the shared library.")
# dpkg-shlibdeps reads the linked libraries off the binary. FreeType, fontconfig and cairo
# are opened by name when canvas text or the printer is first used, GTK 3 when the save
# dialog is first shown, so none is in the binary's dependencies: the first three are needed
# for drawing text and printing, the dialog and the default font are recommended.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libfreetype6, libfontconfig1, libcairo2")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libgtk-3-0, fonts-dejavu-core")
# The shlibs file tells the builds of other packages what a program linked with the library
# depends on; the ldconfig trigger brings the loader's cache up to date (cpack's own shlibs
# option would add maintainer scripts that run ldconfig instead).
file(WRITE ${VEK_DEB_DIR}/shlibs
  "libvekbase ${PROJECT_VERSION_MAJOR} ${VEK_DEB_RUNTIME} (>= ${PROJECT_VERSION})\n")
file(WRITE ${VEK_DEB_DIR}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${VEK_DEB_DIR}/shlibs ${VEK_DEB_DIR}/triggers)

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "C++20 base library for desktop applications - development files
vekbase offers string, stream, file-tree, string-table, checksum and ASCII85,
colour, drawing and processor routines, with six non-visual components.
.
This package holds the headers, the link library, the CMake package
(find_package(vekbase)) and the pkg-config file.")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${VEK_DEB_RUNTIME} (= ${VEK_DEB_VERSION})")

set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "command-line jobs of the vekbase library
vektool puts the jobs of the vekbase library on the command line: regular
expression search and replace, an extraction language, string tables,
CRC-16, CRC-32, ASCII85, UU and run-length coding, file trees, colours,
marks and frames as pictures, and processor identification.")
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${VEK_DEB_RUNTIME} (= ${VEK_DEB_VERSION})")
# dpkg-shlibdeps finds the package's own library in the build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
include(CPack)
