# vektool.1, written at build time by the built tool from its own help texts (`vektool
# --manpage`), so that the manual page and `vektool --help` cannot drift apart. VekPackage.cmake
# installs it compressed. Run as a script (cmake -P) it is the step that writes the page.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${TOOL} --manpage OUTPUT_FILE ${OUT}.tmp RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE ${OUT}.tmp)
    message(FATAL_ERROR "`vektool --manpage` failed: ${rc}")
  endif()
  file(RENAME ${OUT}.tmp ${OUT})
  return()
endif()
set(VEK_MAN_PAGE ${CMAKE_BINARY_DIR}/man/vektool.1)
add_custom_command(OUTPUT ${VEK_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:vektool> -DOUT=${VEK_MAN_PAGE}
    -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS vektool ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Writing the manual page vektool.1 from vektool's help"
  VERBATIM)
add_custom_target(vektool_man ALL DEPENDS ${VEK_MAN_PAGE})
