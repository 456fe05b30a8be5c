# Run by cmake -P after a test program is built (see TestGroups.cmake): lists its tests and
# writes the ctest file that runs them in groups of at most `group` tests of one suite.
set(group 6)

execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()

# "Suite." on a line of its own, then "  Test" lines; a typed or parameterised one carries
# "  # GetParam() = ..." after its name.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^  +([^ ].*)$")
    if(suite)
      string(MAKE_C_IDENTIFIER "${suite}" key)
      list(APPEND tests_${key} "${CMAKE_MATCH_1}")
    endif()
  elseif(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  endif()
endforeach()

set(runner)
foreach(part IN LISTS EMULATOR)
  string(APPEND runner " [==[${part}]==]")
endforeach()

set(out "# Written by test_groups_list.cmake from ${PROGRAM} --gtest_list_tests\n")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(tests ${tests_${key}})
  list(LENGTH tests count)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR groups "(${count} + ${group} - 1) / ${group}")
  foreach(g RANGE 1 ${groups})
    math(EXPR first "(${g} - 1) * ${group}")
    math(EXPR last "${first} + ${group} - 1")
    if(last GREATER_EQUAL count)
      math(EXPR last "${count} - 1")
    endif()
    set(filter)
    foreach(i RANGE ${first} ${last})
      list(GET tests ${i} test)
      list(APPEND filter "${suite}.${test}")
    endforeach()
    list(JOIN filter ":" filter)
    set(name "${suite}")
    if(groups GREATER 1)
      set(name "${suite}#${g}")
    endif()
    string(APPEND out
           "add_test([==[${name}]==]${runner} [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
           " WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
  endforeach()
endforeach()
file(WRITE ${OUT} "${out}")
