# One GoogleTest program per module folder (vek/<module>/*_test.cc), one for vektool's
# black-box tests, and the packaging test that builds a consumer against the installed tree.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB VEK_TESTING_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/vek/testing/*.cc)
add_library(vek_testing STATIC ${VEK_TESTING_SOURCES})
target_link_libraries(vek_testing PUBLIC vekbase GTest::gtest)
target_include_directories(vek_testing PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(vek_testing PUBLIC
  VEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VEKTOOL_PATH="$<$<TARGET_EXISTS:vektool>:$<TARGET_FILE:vektool>>")
vek_warnings(vek_testing)

function(vek_test_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vek_testing GTest::gtest_main)
  vek_warnings(${name})
  if(CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300)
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

# Packaging: install into a scratch prefix and build a tiny consumer against it.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME packaging.consumer_builds_against_install
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${PROJECT_BINARY_DIR}
      -DGENERATOR=${CMAKE_GENERATOR} -DCXX=${CMAKE_CXX_COMPILER}
      -P ${PROJECT_SOURCE_DIR}/cmake/consumer/run.cmake)
  set_tests_properties(packaging.consumer_builds_against_install PROPERTIES TIMEOUT 600)
endif()
