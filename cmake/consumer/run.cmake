# Installs the built tree into a scratch prefix, then configures, builds and runs a small
# consumer twice: once through find_package(vekbase), once through pkg-config.
set(prefix ${BINARY_DIR}/consumer-test/prefix)
set(work ${BINARY_DIR}/consumer-test/build)
file(REMOVE_RECURSE ${BINARY_DIR}/consumer-test)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/cmake/consumer -B ${work} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run(${CMAKE_COMMAND} --build ${work})
set(ENV{LD_LIBRARY_PATH} "${prefix}/lib:$ENV{LD_LIBRARY_PATH}")
file(GLOB libdirs ${prefix}/lib*)
foreach(d ${libdirs})
  set(ENV{LD_LIBRARY_PATH} "${d}:$ENV{LD_LIBRARY_PATH}")
endforeach()
run(${work}/consumer)
if(NOT LAST_OUT MATCHES "StripLTBlanks: \\[a b\\]")
  message(FATAL_ERROR "consumer printed: ${LAST_OUT}")
endif()

# The pkg-config file must give a working compile line too.
find_program(PKGCONF pkg-config)
if(PKGCONF)
  file(GLOB pcdirs ${prefix}/lib*/pkgconfig ${prefix}/lib/*/pkgconfig)
  string(REPLACE ";" ":" pcpath "${pcdirs}")
  set(ENV{PKG_CONFIG_PATH} "${pcpath}")
  run(${PKGCONF} --cflags --libs vekbase)
  string(STRIP "${LAST_OUT}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags} ${CXX_FLAGS} ${LINK_FLAGS}")
  run(${CXX} ${SOURCE_DIR}/cmake/consumer/main.cc ${flags} -o ${work}/consumer-pc)
  run(${work}/consumer-pc)
endif()
message(STATUS "consumer ok: ${LAST_OUT}")
