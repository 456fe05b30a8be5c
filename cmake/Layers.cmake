include(${CMAKE_CURRENT_LIST_DIR}/TestGroups.cmake)

# The layers. Each source folder is one library (docs/architecture.md has the picture), and a
# library sees the headers of itself and of the layers it links, nothing else: each folder's
# headers are linked, under their names from the source root ("kit/joystick.h"), into a folder
# of the build that only that library and what links it have on their include path. An include
# that goes up or across the layers names a header that is not there, and the build stops at
# it; a call that does so fails to link. tests/layering checks the same directions against the
# table of the architecture document.

# carnival_layer_headers(TARGET SCOPE <folders...>): puts the headers of the folders (not of
# their sub-folders: each of those is a layer of its own) on TARGET's include path.
function(carnival_layer_headers target scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(dir IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${dir}
         ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    file(MAKE_DIRECTORY ${root}/${dir})
    # A header moved to another folder must not stay visible from here.
    file(GLOB linked RELATIVE ${root}/${dir} ${root}/${dir}/*.h)
    foreach(h IN LISTS linked)
      if(NOT h IN_LIST headers)
        file(REMOVE ${root}/${dir}/${h})
      endif()
    endforeach()
    foreach(h IN LISTS headers)
      if(NOT IS_SYMLINK ${root}/${dir}/${h})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir}/${h} ${root}/${dir}/${h} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${root} ${CMAKE_BINARY_DIR}/generated)
endfunction()

# carnival_layer(NAME DIRS <folders...> [FILES <sources...>] LINKS <targets...>
#                [PRIVATE_LINKS <targets...>])
# Globs the .cpp files of the given folders (or takes FILES, relative to the source root) into
# one library that sees only what it links. A folder that has no sources yet still yields a
# target, so the layers above can link it before it is filled in.
function(carnival_layer name)
  cmake_parse_arguments(L "" "" "DIRS;FILES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources)
  if(L_FILES)
    list(TRANSFORM L_FILES PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
  else()
    foreach(dir IN LISTS L_DIRS)
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
      list(APPEND sources ${found})
    endforeach()
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    carnival_layer_headers(${name} PUBLIC ${L_DIRS})
    target_link_libraries(${name} PUBLIC ${L_LINKS} PRIVATE ${L_PRIVATE_LINKS})
    carnival_apply_flags(${name})
  else()
    add_library(${name} INTERFACE)
    carnival_layer_headers(${name} INTERFACE ${L_DIRS})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
endfunction()

# The tests' own headers (tests/support, the fixtures of each folder) for a test program or a
# library of the suite: the layers under test come from what it links.
function(carnival_test_includes target)
  set(root ${CMAKE_BINARY_DIR}/layers/carnival_tests)
  if(NOT IS_SYMLINK ${root}/tests)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/tests ${root}/tests SYMBOLIC)
  endif()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# The header every test file pulls in (GoogleTest and the engine's core), compiled once for the
# whole suite: every test binary reuses the one precompiled header instead of building its own.
# The test binaries share the compile options that the header was made with (the flags of
# carnival_apply_flags), which reuse needs; it sees only the platform, like every test.
function(carnival_test_header)
  if(TARGET carnival_test_header)
    return()
  endif()
  set(stub "${CMAKE_CURRENT_BINARY_DIR}/carnival_test_header.cpp")
  if(NOT EXISTS "${stub}")
    file(WRITE "${stub}" "// Holds the suite's precompiled header.\n")
  endif()
  add_library(carnival_test_header OBJECT "${stub}")
  target_link_libraries(carnival_test_header PRIVATE carnival_platform GTest::gtest GTest::gmock)
  # Named from the include path, as the test files name them, so the header is one file to the
  # compiler whether it comes from here or from a test.
  target_precompile_headers(carnival_test_header PRIVATE <gtest/gtest.h> <memory> <string> <vector>
                            <functional> <platform/scene.h> <platform/engine.h>)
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
  carnival_test_includes(${name})
  target_precompile_headers(${name} REUSE_FROM carnival_test_header)
  carnival_apply_flags(${name})
  carnival_test_groups(${name} TIMEOUT 600)
endfunction()
