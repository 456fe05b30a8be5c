# carnival_layer(NAME DIRS <folders...> LINKS <targets...>)
# Globs the .cpp files of the given folders into one library. A folder that has no sources yet
# still yields a target, so the layers above can link it before it is filled in.
function(carnival_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
    carnival_apply_flags(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
endfunction()

# The header every test file pulls in (GoogleTest and the engine's core), compiled once for the
# whole suite: every test binary reuses the one precompiled header instead of building its own.
# The test binaries share the compile options that the header was made with (the flags of
# carnival_apply_flags and the runner's include folders), which reuse needs.
function(carnival_test_header)
  if(TARGET carnival_test_header)
    return()
  endif()
  set(stub "${CMAKE_CURRENT_BINARY_DIR}/carnival_test_header.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "// Holds the suite's precompiled header.\n")
  endif()
  add_library(carnival_test_header OBJECT "${stub}")
  target_link_libraries(carnival_test_header PRIVATE carnival_runner GTest::gtest GTest::gmock)
  target_precompile_headers(carnival_test_header PRIVATE <gtest/gtest.h> <memory> <string> <vector>
                            <functional> "${CMAKE_SOURCE_DIR}/platform/scene.h"
                            "${CMAKE_SOURCE_DIR}/platform/engine.h")
  carnival_apply_flags(carnival_test_header)
endfunction()

# carnival_test(NAME DIR <folder> LINKS <targets...>): one GoogleTest binary per test folder.
function(carnival_test name)
  cmake_parse_arguments(T "" "DIR" "LINKS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp")
  if(NOT found)
    return()
  endif()
  carnival_test_header()
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE ${T_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM carnival_test_header)
  carnival_apply_flags(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
