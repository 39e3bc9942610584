# Builds a small consumer against an installed vekbase, the way an application would: once
# through find_package(vekbase), once through pkg-config, and runs both; then runs the
# installed vektool. MODE says which installed tree:
#   install  the build tree installed into a scratch prefix (shared or static, as built)
#   static   the library configured and built again as a static library, then installed
#   deb      the Debian package made by CPack, unpacked with dpkg -x into a scratch root
# Neither program gets LD_LIBRARY_PATH: each must find the library through its run path.
set(scratch ${BINARY_DIR}/consumer-test/${MODE})
file(REMOVE_RECURSE ${scratch})
set(ENV{LD_LIBRARY_PATH} "")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUT "${out}" PARENT_SCOPE)
endfunction()

function(expect what text regex)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what}: expected to match '${regex}', got:\n${text}")
  endif()
endfunction()

# The consumer, built both ways against the tree at PREFIX and run.
function(check_consumer prefix static)
  set(work ${scratch}/consumer)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/cmake/consumer -B ${work} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
  run(${CMAKE_COMMAND} --build ${work})
  run(${work}/consumer)
  expect("consumer (CMake)" "${LAST_OUT}" "StripLTBlanks: \\[a b\\]\nmodules: 8\n")

  # The exported targets name the platform libraries as targets, never by a path of the
  # machine that built them.
  file(GLOB target_files ${prefix}/lib*/cmake/vekbase/vekbaseTargets*.cmake
       ${prefix}/lib/*/cmake/vekbase/vekbaseTargets*.cmake)
  if(NOT target_files)
    message(FATAL_ERROR "no vekbaseTargets*.cmake under ${prefix}")
  endif()
  foreach(f ${target_files})
    file(READ ${f} text)
    if(text MATCHES "[\";]/[^\";]*\\.(so|a)[\";.]")
      message(FATAL_ERROR "${f} names an absolute library path: ${CMAKE_MATCH_0}")
    endif()
  endforeach()

  find_program(PKGCONF pkg-config REQUIRED)
  file(GLOB pcdirs ${prefix}/lib*/pkgconfig ${prefix}/lib/*/pkgconfig)
  string(REPLACE ";" ":" pcpath "${pcdirs}")
  set(ENV{PKG_CONFIG_PATH} "${pcpath}")
  set(static_flag)
  if(static)
    set(static_flag --static)
  endif()
  run(${PKGCONF} --cflags --libs ${static_flag} vekbase)
  string(STRIP "${LAST_OUT}" flags)
  if(flags MATCHES "rpath,([^ ]*//[^ ]*)")
    message(FATAL_ERROR "pkg-config gives a run path with a doubled separator: ${CMAKE_MATCH_1}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags} ${CXX_FLAGS} ${LINK_FLAGS}")
  run(${CXX} ${SOURCE_DIR}/cmake/consumer/main.cc ${flags} -o ${work}/consumer-pc)
  run(${work}/consumer-pc)
  expect("consumer (pkg-config)" "${LAST_OUT}" "StripLTBlanks: \\[a b\\]\nmodules: 8\n")
endfunction()

# The installed tool starts, finds the installed library and does a job.
function(check_tool prefix)
  if(NOT EXISTS ${prefix}/bin/vektool)
    return()
  endif()
  run(${prefix}/bin/vektool --version)
  expect("installed vektool --version" "${LAST_OUT}" "${VERSION}")
  file(WRITE ${scratch}/check.txt "123456789")
  run(${prefix}/bin/vektool crc32 ${scratch}/check.txt)
  expect("installed vektool crc32" "${LAST_OUT}" "^CBF43926")
  if(NOT EXISTS ${prefix}/share/man/man1/vektool.1)
    message(FATAL_ERROR "no share/man/man1/vektool.1 under ${prefix}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  set(prefix ${scratch}/prefix)
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
  if(SHARED)
    check_consumer(${prefix} FALSE)
  else()
    check_consumer(${prefix} TRUE)
  endif()
  check_tool(${prefix})
elseif(MODE STREQUAL "static")
  set(prefix ${scratch}/prefix)
  set(launcher)
  if(LAUNCHER)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER})
  endif()
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${scratch}/build -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} -DCMAKE_BUILD_TYPE=Release
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_C_FLAGS=${C_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" ${launcher}
      -DBUILD_SHARED_LIBS=OFF -DVEKBASE_BUILD_TESTS=OFF -DVEKBASE_BUILD_TOOL=OFF)
  run(${CMAKE_COMMAND} --build ${scratch}/build)
  run(${CMAKE_COMMAND} --install ${scratch}/build --prefix ${prefix})
  check_consumer(${prefix} TRUE)
elseif(MODE STREQUAL "deb")
  get_filename_component(cmake_dir ${CMAKE_COMMAND} DIRECTORY)
  set(CPACK ${cmake_dir}/cpack)
  find_program(DPKG dpkg REQUIRED)
  run(${DPKG} --print-architecture)
  string(STRIP "${LAST_OUT}" arch)
  run(${CPACK} -G DEB --config ${BINARY_DIR}/CPackConfig.cmake -B ${scratch})
  set(deb ${scratch}/vekbase_${VERSION}_${arch}.deb)
  if(NOT EXISTS ${deb})
    message(FATAL_ERROR "cpack made no ${deb}")
  endif()
  run(${DPKG} --info ${deb})
  expect("package dependencies" "${LAST_OUT}" "\n Depends: [^\n]*libc6")
  run(${DPKG} --contents ${deb})
  foreach(entry bin/vektool lib/libvekbase\\.so include/vek/stringl/stringl\\.h
      lib/cmake/vekbase/vekbaseConfig\\.cmake lib/pkgconfig/vekbase\\.pc
      share/man/man1/vektool\\.1)
    expect("package contents" "${LAST_OUT}" " \\./usr/${entry}")
  endforeach()
  run(${DPKG} -x ${deb} ${scratch}/root)
  check_consumer(${scratch}/root/usr FALSE)
  check_tool(${scratch}/root/usr)
else()
  message(FATAL_ERROR "run.cmake: unknown MODE '${MODE}'")
endif()
message(STATUS "consumer ${MODE} ok")
