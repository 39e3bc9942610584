# One GoogleTest program per module folder (vek/<module>/*_test.cc), one for vektool's
# black-box tests, and the packaging test that builds a consumer against the installed tree.
if(CMAKE_CROSSCOMPILING)
  # GoogleTest built from Debian's source package with the cross compiler.
  set(VEK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(vek_shared ${BUILD_SHARED_LIBS})
  set(BUILD_SHARED_LIBS OFF)  # GoogleTest itself is linked statically into each program
  add_subdirectory(${VEK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set(BUILD_SHARED_LIBS ${vek_shared})
  # Its own CMake file names the GTest:: targets.
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

file(GLOB VEK_TESTING_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/vek/testing/*.cc)
add_library(vek_testing STATIC ${VEK_TESTING_SOURCES})
target_link_libraries(vek_testing PUBLIC vekbase GTest::gmock GTest::gtest)
target_include_directories(vek_testing PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(vek_testing PUBLIC
  VEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VEKTOOL_PATH="$<$<TARGET_EXISTS:vektool>:$<TARGET_FILE:vektool>>")
if(NOT VEKBASE_WITH_GTK)
  target_compile_definitions(vek_testing PUBLIC VEK_TEST_WITHOUT_GTK=1)
endif()
if(CMAKE_CROSSCOMPILING AND NOT WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  # A cross build's tool is started through the same emulator as the test programs.
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " vek_emulator)
  target_compile_definitions(vek_testing PUBLIC VEK_TOOL_EMULATOR="${vek_emulator}")
endif()
vek_warnings(vek_testing)

function(vek_test_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vek_testing GTest::gtest_main)
  vek_warnings(${name})
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator every process start is dear: one test per program, run whole.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
endfunction()

foreach(module platform package vekbase univconst vekcolors stringl streams filesys dstruct cpuid)
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/vek/${module}/*_test.cc)
  if(tests)
    vek_test_program(${module}_test ${tests})
  endif()
endforeach()

if(TARGET vektool)
  file(GLOB tool_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/vektool/*_test.cc)
  if(tool_tests)
    vek_test_program(vektool_test ${tool_tests})
    add_dependencies(vektool_test vektool)
  endif()
endif()

# Packaging: a consumer built against the installed tree (as built), against a static build of
# the library, and against the Debian packages unpacked into a scratch root (built again from
# the sources for /usr, in a release tree), which lintian then checks.
if(NOT CMAKE_CROSSCOMPILING AND NOT VEKBASE_SOFT_EXTENDED)
  # The sources' layout (.clang-format), once per tree: in the native build only.
  add_test(NAME style.clang_format
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -P ${PROJECT_SOURCE_DIR}/cmake/VekFormatCheck.cmake)
  set_tests_properties(style.clang_format PROPERTIES SKIP_REGULAR_EXPRESSION "check is skipped")
endif()
if(NOT CMAKE_CROSSCOMPILING)
  set(vek_packaging_modes install)
  # The static and Debian builds are made from the sources with their default options, the
  # same in every tree: the native release tree runs them, a software-Extended tree only the
  # consumer of what it installs.
  if(BUILD_SHARED_LIBS AND NOT WIN32 AND NOT VEKBASE_SOFT_EXTENDED)
    list(APPEND vek_packaging_modes static)
    find_program(VEK_DPKG_BUILDFLAGS dpkg-buildflags)
    if(VEK_DPKG_BUILDFLAGS AND TARGET vektool AND CMAKE_BUILD_TYPE STREQUAL "Release")
      list(APPEND vek_packaging_modes deb)
    endif()
  endif()
  foreach(mode ${vek_packaging_modes})
    add_test(NAME packaging.consumer_${mode}
      COMMAND ${CMAKE_COMMAND} -DMODE=${mode}
        -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${PROJECT_BINARY_DIR}
        -DGENERATOR=${CMAKE_GENERATOR} -DCXX=${CMAKE_CXX_COMPILER} -DCC=${CMAKE_C_COMPILER}
        "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}" "-DC_FLAGS=${CMAKE_C_FLAGS}"
        "-DLINK_FLAGS=${CMAKE_EXE_LINKER_FLAGS}" "-DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
        -DSHARED=${BUILD_SHARED_LIBS} -DVERSION=${PROJECT_VERSION}
        -P ${PROJECT_SOURCE_DIR}/cmake/consumer/run.cmake)
    set_tests_properties(packaging.consumer_${mode} PROPERTIES TIMEOUT 900)
  endforeach()
  if(TEST packaging.consumer_deb)
    # lintian, where it is installed, on the packages the test above made.
    add_test(NAME packaging.lintian
      COMMAND ${CMAKE_COMMAND} -DMODE=lintian -DBINARY_DIR=${PROJECT_BINARY_DIR}
        -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/consumer/run.cmake)
    set_tests_properties(packaging.consumer_deb PROPERTIES FIXTURES_SETUP vek_debs)
    set_tests_properties(packaging.lintian PROPERTIES FIXTURES_REQUIRED vek_debs TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "lintian is not installed")
  endif()
endif()
