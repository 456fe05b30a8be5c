# carnival_test_groups(TARGET [TIMEOUT seconds]): the tests of a GoogleTest program as ctest
# tests, a few of one suite to a process. One process per test spent a good part of the suite's
# time starting processes: each one maps its sanitizer shadow memory afresh and paints the
# level's HUD pictures again before its single test. Groups keep the parallelism (a long suite
# is several groups) and say which suite failed; the program's own output names the test.
#
# Like gtest_discover_tests, the program lists its tests after every build (run through the
# CROSSCOMPILING_EMULATOR when there is one), and ctest reads the list that this writes.
set(carnival_test_groups_script ${CMAKE_CURRENT_LIST_DIR}/test_groups_list.cmake)

function(carnival_test_groups target)
  cmake_parse_arguments(G "" "TIMEOUT" "" ${ARGN})
  if(NOT G_TIMEOUT)
    set(G_TIMEOUT 600)
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
            -D "PROGRAM=$<TARGET_FILE:${target}>"
            -D "EMULATOR=${emulator}"
            -D "OUT=${list_file}"
            -D "TIMEOUT=${G_TIMEOUT}"
            -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}"
            -P ${carnival_test_groups_script}
    BYPRODUCTS ${list_file}
    VERBATIM)
  file(WRITE ${include_file}
       "if(EXISTS \"${list_file}\")\n"
       "  include(\"${list_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
