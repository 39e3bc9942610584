# Builds a small consumer against an installed vekbase, the way an application would: once
# through find_package(vekbase), once through pkg-config (as `g++ -std=c++2b app.cc
# $(pkg-config --cflags --libs vekbase)`: the .pc file must leave the language version to the
# consumer), and runs both; then runs the installed vektool. MODE says which installed tree:
#   install  the build tree installed into a scratch prefix (shared or static, as built)
#   static   the library configured and built again as a static library, then installed
#   deb      the three Debian packages built from the sources (cmake/debian/build.cmake),
#            their fields and contents checked, unpacked with dpkg -x into a scratch root
#   lintian  lintian on the packages that MODE deb left in consumer-test/debs
# The programs of a tree installed anywhere get no LD_LIBRARY_PATH: they must find the library
# through their run path. The packages carry none (the loader finds their library in
# /usr/lib/<multiarch>), so programs from the unpacked root are pointed at its library folder.
set(scratch ${BINARY_DIR}/consumer-test/${MODE})
set(debs ${BINARY_DIR}/consumer-test/debs)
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

# The consumer, built both ways against the tree at PREFIX and run. RPATH says whether the .pc
# file must give a run path; SYSROOT is the root that a packaged tree (prefix /usr) was
# unpacked in.
function(check_consumer prefix static rpath sysroot)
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
  if(sysroot)
    # Without these pkg-config would drop -I/usr/include and -L/usr/lib/<multiarch> as the
    # system's own before it puts the scratch root in front.
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "${sysroot}")
    set(ENV{PKG_CONFIG_ALLOW_SYSTEM_CFLAGS} 1)
    set(ENV{PKG_CONFIG_ALLOW_SYSTEM_LIBS} 1)
  endif()
  set(static_flag)
  if(static)
    set(static_flag --static)
  endif()
  run(${PKGCONF} --cflags vekbase)
  if(LAST_OUT MATCHES "-std")
    message(FATAL_ERROR "pkg-config --cflags sets the language version: ${LAST_OUT}")
  endif()
  run(${PKGCONF} --cflags --libs ${static_flag} vekbase)
  string(STRIP "${LAST_OUT}" flags)
  if(flags MATCHES "rpath,([^ ]*//[^ ]*)")
    message(FATAL_ERROR "pkg-config gives a run path with a doubled separator: ${CMAKE_MATCH_1}")
  endif()
  if(rpath AND NOT flags MATCHES "-Wl,-rpath,")
    message(FATAL_ERROR "pkg-config gives no run path to a library the loader does not find: ${flags}")
  elseif(NOT rpath AND flags MATCHES "rpath")
    message(FATAL_ERROR "pkg-config gives a run path where none is needed: ${flags}")
  endif()
  # The consumer's own -std comes first, as users write it: one from the .pc would win.
  separate_arguments(flags UNIX_COMMAND "${flags} ${CXX_FLAGS} ${LINK_FLAGS}")
  run(${CXX} -std=c++2b -DVEK_EXPECT_AFTER_CXX20 ${SOURCE_DIR}/cmake/consumer/main.cc ${flags}
      -o ${work}/consumer-pc)
  run(${work}/consumer-pc)
  expect("consumer (pkg-config)" "${LAST_OUT}" "StripLTBlanks: \\[a b\\]\nmodules: 8\n")
endfunction()

# The installed tool starts, finds the installed library and does a job. RPATH says whether it
# must carry its run path $ORIGIN/… or none at all.
function(check_tool prefix rpath)
  if(NOT EXISTS ${prefix}/bin/vektool)
    return()
  endif()
  find_program(READELF readelf)
  if(READELF)
    run(${READELF} -d ${prefix}/bin/vektool)
    if(rpath)
      expect("installed vektool's run path" "${LAST_OUT}" "R(UN)?PATH[^\n]*[[][$]ORIGIN/")
    elseif(LAST_OUT MATCHES "R(UN)?PATH[^\n]*")
      message(FATAL_ERROR "installed vektool has a run path: ${CMAKE_MATCH_0}")
    endif()
    if(LAST_OUT MATCHES "PATH[^\n]*//")
      message(FATAL_ERROR "installed vektool's run path has a doubled separator:\n${LAST_OUT}")
    endif()
  endif()
  run(${prefix}/bin/vektool --version)
  expect("installed vektool --version" "${LAST_OUT}" "${VERSION}")
  file(WRITE ${scratch}/check.txt "123456789")
  run(${prefix}/bin/vektool crc32 ${scratch}/check.txt)
  expect("installed vektool crc32" "${LAST_OUT}" "^CBF43926")
  if(NOT EXISTS ${prefix}/share/man/man1/vektool.1.gz)
    message(FATAL_ERROR "no share/man/man1/vektool.1.gz under ${prefix}")
  endif()
endfunction()

# One package: its name, the fields it must have, the files it must hold (regular expressions
# of paths below ./usr/) and those it must not.
function(check_package deb fields_regex holds lacks)
  if(NOT EXISTS ${deb})
    message(FATAL_ERROR "no package ${deb}")
  endif()
  get_filename_component(name ${deb} NAME)
  string(REGEX REPLACE "_.*" "" package ${name})
  run(${DPKG} --info ${deb})
  foreach(field IN LISTS fields_regex)
    expect("${package}'s fields" "${LAST_OUT}" "\n ${field}")
  endforeach()
  run(${DPKG} --contents ${deb})
  set(contents "${LAST_OUT}")
  foreach(entry IN LISTS holds)
    expect("${package}'s contents" "${contents}" " \\./usr/${entry}( |\n)")
  endforeach()
  foreach(entry IN LISTS lacks)
    if(contents MATCHES " \\./usr/${entry}( |\n)")
      message(FATAL_ERROR "${package} holds ${entry}:\n${contents}")
    endif()
  endforeach()
  # Every package: its copyright file in the machine-readable form, a compressed changelog.
  foreach(entry share/doc/${package}/copyright share/doc/${package}/changelog\\.Debian\\.gz)
    expect("${package}'s contents" "${contents}" " \\./usr/${entry}\n")
  endforeach()
  set(root ${scratch}/one/${package})
  file(MAKE_DIRECTORY ${root})
  run(${DPKG} -x ${deb} ${root})
  file(STRINGS ${root}/usr/share/doc/${package}/copyright first LIMIT_COUNT 1)
  expect("${package}'s copyright file" "${first}"
    "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$")
  # Binaries stripped of their symbol tables and without a run path.
  file(GLOB_RECURSE binaries ${root}/usr/bin/* ${root}/usr/lib/*.so.*)
  foreach(b ${binaries})
    if(NOT IS_SYMLINK ${b})
      run(${READELF} -S -d ${b})
      if(LAST_OUT MATCHES "\\.symtab|R(UN)?PATH")
        message(FATAL_ERROR "${b} is not stripped or has a run path:\n${LAST_OUT}")
      endif()
    endif()
  endforeach()
endfunction()

if(MODE STREQUAL "install")
  set(prefix ${scratch}/prefix)
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
  if(SHARED)
    check_consumer(${prefix} FALSE TRUE "")
  else()
    check_consumer(${prefix} TRUE FALSE "")
  endif()
  check_tool(${prefix} ${SHARED})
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
  check_consumer(${prefix} TRUE FALSE "")
elseif(MODE STREQUAL "deb")
  find_program(DPKG dpkg REQUIRED)
  find_program(READELF readelf REQUIRED)
  run(dpkg-architecture -qDEB_HOST_ARCH)
  string(STRIP "${LAST_OUT}" arch)
  run(dpkg-architecture -qDEB_HOST_MULTIARCH)
  string(STRIP "${LAST_OUT}" ma)
  run(${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DBUILD_DIR=${scratch}/build -DOUT_DIR=${debs}
      -DGENERATOR=${GENERATOR} -DCXX=${CXX} -DCC=${CC} -DLAUNCHER=${LAUNCHER}
      -P ${SOURCE_DIR}/cmake/debian/build.cmake)
  string(REPLACE "." "\\." vlib "${VERSION}")
  set(v "${vlib}-1")
  set(lib lib/${ma}/libvekbase\\.so)
  check_package(${debs}/libvekbase0_${VERSION}-1_${arch}.deb
    "Depends: [^\n]*libc6;Depends: [^\n]*libfreetype6;Recommends: [^\n]*libgtk-3-0;Section: libs"
    "${lib}\\.0;${lib}\\.${vlib}" "${lib};include/.*;bin/.*")
  check_package(${debs}/libvekbase-dev_${VERSION}-1_${arch}.deb
    "Depends: libvekbase0 \\(= ${v}\\)\n;Section: libdevel"
    "${lib};include/vek/stringl/stringl\\.h;lib/${ma}/cmake/vekbase/vekbaseConfig\\.cmake;lib/${ma}/pkgconfig/vekbase\\.pc"
    "${lib}\\.0;bin/.*")
  check_package(${debs}/vektool_${VERSION}-1_${arch}.deb
    "Depends: libvekbase0 \\(= ${v}\\), [^\n]*libc6;Section: utils"
    "bin/vektool;share/man/man1/vektool\\.1\\.gz" "lib/.*;share/man/man1/vektool\\.1")
  set(root ${scratch}/root)
  foreach(deb libvekbase0 libvekbase-dev vektool)
    run(${DPKG} -x ${debs}/${deb}_${VERSION}-1_${arch}.deb ${root})
  endforeach()
  set(ENV{LD_LIBRARY_PATH} ${root}/usr/lib/${ma})
  check_consumer(${root}/usr FALSE FALSE ${root})
  check_tool(${root}/usr FALSE)
elseif(MODE STREQUAL "lintian")
  find_program(LINTIAN lintian)
  if(NOT LINTIAN)
    message(STATUS "lintian is not installed: skipped")
    return()
  endif()
  set(packages)
  foreach(package libvekbase0 libvekbase-dev vektool)
    file(GLOB deb ${debs}/${package}_${VERSION}-1_*.deb)
    if(NOT deb)
      message(FATAL_ERROR "no package ${package} in ${debs}")
    endif()
    list(APPEND packages ${deb})
  endforeach()
  run(${LINTIAN} --fail-on error,warning ${packages})
  message(STATUS "lintian: ${LAST_OUT}")
else()
  message(FATAL_ERROR "run.cmake: unknown MODE '${MODE}'")
endif()
message(STATUS "consumer ${MODE} ok")
