# vektool.1, written at build time from the help that the built tool prints, so that the
# manual page and `vektool --help` cannot drift apart. VekPackage.cmake installs it compressed.
set(VEK_MAN_PAGE ${CMAKE_BINARY_DIR}/man/vektool.1)
add_custom_command(OUTPUT ${VEK_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:vektool> -DOUT=${VEK_MAN_PAGE}
    -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/vektool-man.cmake
  DEPENDS vektool ${PROJECT_SOURCE_DIR}/cmake/vektool-man.cmake
  COMMENT "Writing the manual page vektool.1 from vektool's help"
  VERBATIM)
add_custom_target(vektool_man ALL DEPENDS ${VEK_MAN_PAGE})
