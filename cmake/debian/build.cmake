# Builds the Debian packages from a source tree, the way `./dev package` and the packaging
# test do:
#   cmake -DSOURCE_DIR=. -DBUILD_DIR=build/deb -DOUT_DIR=build/package [-DCXX=g++ -DCC=gcc]
#         [-DLAUNCHER=ccache] [-DGENERATOR=Ninja] -P cmake/debian/build.cmake
# A release build configured for /usr with Debian's build flags (hardening on, no debug
# information), then cpack. Time stamps in the packages are those of the latest changelog
# entry, so that two runs give the same packages. Needs no root.
cmake_minimum_required(VERSION 3.25)
foreach(v SOURCE_DIR BUILD_DIR OUT_DIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "build.cmake: -D${v}=… is required")
  endif()
  get_filename_component(${v} "${${v}}" ABSOLUTE)  # from the folder cmake is started in
endforeach()
if(NOT GENERATOR)
  set(GENERATOR Ninja)
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY ${SOURCE_DIR})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  string(STRIP "${out}" out)
  set(LAST_OUT "${out}" PARENT_SCOPE)
endfunction()

# Debian's flags for the compiler and linker, source paths mapped to "." in the binaries.
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(kind CFLAGS CXXFLAGS)
  set(ENV{DEB_${kind}_MAINT_STRIP} "-g")
endforeach()
foreach(kind CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  run(dpkg-buildflags --get ${kind})
  set(${kind} "${LAST_OUT}")
endforeach()
set(options -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVEKBASE_BUILD_TESTS=OFF
  -DCMAKE_BUILD_RPATH_USE_ORIGIN=ON  # no path of the build tree in the binaries
  "-DCMAKE_CXX_FLAGS=${CPPFLAGS} ${CXXFLAGS}" "-DCMAKE_C_FLAGS=${CPPFLAGS} ${CFLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}" "-DCMAKE_SHARED_LINKER_FLAGS=${LDFLAGS}")
if(CXX)
  list(APPEND options -DCMAKE_CXX_COMPILER=${CXX})
endif()
if(CC)
  list(APPEND options -DCMAKE_C_COMPILER=${CC})
endif()
if(LAUNCHER)
  list(APPEND options -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR} ${options})
set(jobs)
if(JOBS)
  set(jobs -j ${JOBS})
endif()
run(${CMAKE_COMMAND} --build ${BUILD_DIR} ${jobs})

run(dpkg-parsechangelog -l ${BUILD_DIR}/debian/changelog.Debian -S Timestamp)
set(ENV{SOURCE_DATE_EPOCH} "${LAST_OUT}")
get_filename_component(cmake_dir ${CMAKE_COMMAND} DIRECTORY)
file(REMOVE_RECURSE ${OUT_DIR})
run(${cmake_dir}/cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR})
file(REMOVE_RECURSE ${OUT_DIR}/_CPack_Packages)
file(GLOB debs ${OUT_DIR}/*.deb)

# cpack gives a package with a shared library maintainer scripts that run ldconfig; the
# package's ldconfig trigger does that job, so the scripts come out again.
foreach(deb ${debs})
  set(tree ${OUT_DIR}/repack)
  file(REMOVE_RECURSE ${tree})
  run(dpkg-deb -R ${deb} ${tree})
  if(EXISTS ${tree}/DEBIAN/triggers)
    file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
    run(dpkg-deb --root-owner-group -Zxz -b ${tree} ${deb})
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
foreach(deb ${debs})
  message(STATUS "${deb}")
endforeach()
