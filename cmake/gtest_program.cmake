# add_gtest_program(NAME LABEL label [TEST_PREFIX prefix] [TIMEOUT seconds]
#                   SOURCES source... [LINK library...] [RUNS target...])
# A GoogleTest program and its tests: NAME built from SOURCES, linked with
# LINK and GoogleTest's main; each of its tests found by ctest under
# TEST_PREFIX, with the label LABEL (the test presets and scripts/test.sh
# select by label) and, where given, a TIMEOUT of its own. RUNS names the
# programs its tests start, built before it.
# Listing the tests runs the program; under a sanitizer, or under wine on a
# loaded machine, that can take tens of seconds, hence the one long
# discovery timeout.
function(add_gtest_program name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "LABEL;TEST_PREFIX;TIMEOUT" "SOURCES;LINK;RUNS")
  if(NOT test_LABEL OR NOT test_SOURCES OR test_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_gtest_program(${name}): LABEL and SOURCES are needed; "
                        "not taken: ${test_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${test_SOURCES})
  target_link_libraries(${name} PRIVATE ${test_LINK} GTest::gtest_main)
  if(test_RUNS)
    add_dependencies(${name} ${test_RUNS})
  endif()
  set(properties LABELS ${test_LABEL})
  if(test_TIMEOUT)
    list(APPEND properties TIMEOUT ${test_TIMEOUT})
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${test_TEST_PREFIX}" DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()
