# The Debian package (`./dev package`, or cpack in a build tree): the shared library, the
# headers, the CMake package, the pkg-config file, vektool and its manual page, installed
# under /usr. The run-time dependencies are read off the binaries by dpkg-shlibdeps.
set(VEKBASE_PACKAGE_CONTACT "vekbase maintainers <maintainers@vekbase.invalid>"
  CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME vekbase)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VEKBASE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "C++20 base library of string, stream, file, data-structure and checksum routines")
set(CPACK_PACKAGE_DESCRIPTION "vekbase is a base library for desktop applications in C++20: \
strings, streams, file trees, string tables, checksums and ASCII85, colours, drawing helpers \
and processor identification. The package holds the shared library, its headers, a CMake \
package and a pkg-config file, and the command-line tool vektool with its manual page.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # vekbase_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the host layer opens at run time are not in the binaries' dependencies, so
# dpkg-shlibdeps cannot see them: canvas text and the printer need the first three, the
# standard save dialog GTK.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfreetype6, libfontconfig1, libcairo2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgtk-3-0")
# vektool needs the package's own library: dpkg-shlibdeps finds it in the build tree, and the
# package's shlibs file tells other packages' builds what to depend on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
include(CPack)
