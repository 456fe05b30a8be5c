# The browser build's site, build/web/site: the page (web/index.html), carnival.js and
# carnival.wasm, and carnival.data, which emscripten preloads into the page's file system at
# /data before the game starts: the font and the navigation bakes of every level.
set(CARNIVAL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web_data ${CMAKE_BINARY_DIR}/data)

# SDL's audio reaches for two of emscripten's library functions by name; a file hands them
# over, since a '$' on the command line would be eaten by the shell the build runs in.
file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")

# The command line's parser reports a bad option by throwing; only it is built with exceptions.
target_compile_options(carnival_play PRIVATE -fexceptions)

set(web_common_link -fexceptions -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB)

# Every level's navigation mesh, baked by the browser build's own code running in node.
add_executable(carnival_navbake ${CMAKE_SOURCE_DIR}/app/web_bake_main.cpp)
target_link_libraries(carnival_navbake PRIVATE carnival_wiring carnival_scenes)
carnival_apply_flags(carnival_navbake)
# Node's own fetch cannot load a file path, so the wasm is read and compiled synchronously.
target_link_options(carnival_navbake PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1
                    -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
set(bake_dir ${web_data}/cache/carnival-escape/navmesh)
set(bake_stamp ${CMAKE_BINARY_DIR}/navbake.stamp)
add_custom_command(OUTPUT ${bake_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${bake_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bake_dir}
  COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:carnival_navbake> ${bake_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${bake_stamp}
  DEPENDS carnival_navbake
  COMMENT "Baking the levels' navigation meshes for the data file")
add_custom_target(carnival_web_bakes DEPENDS ${bake_stamp})

# The game.
add_executable(carnival ${CMAKE_SOURCE_DIR}/app/web_main.cpp)
target_link_libraries(carnival PRIVATE carnival_play)
carnival_apply_flags(carnival)
set_target_properties(carnival PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CARNIVAL_SITE_DIR} SUFFIX ".js")
target_link_options(carnival PRIVATE ${web_common_link}
  -sENVIRONMENT=web -sEXIT_RUNTIME=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=FS
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json
  "SHELL:--preload-file ${web_data}@/data")
add_dependencies(carnival carnival_web_bakes)
if(TARGET carnival_data)
  add_dependencies(carnival carnival_data)
endif()
# The data file is made at link time: a changed bake or font relinks.
set_property(TARGET carnival APPEND PROPERTY LINK_DEPENDS ${bake_stamp})

# The page beside them.
add_custom_command(OUTPUT ${CARNIVAL_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${CARNIVAL_SITE_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(carnival_page ALL DEPENDS ${CARNIVAL_SITE_DIR}/index.html)
add_dependencies(carnival carnival_page)

# The end-to-end tests (tests/e2e: the escape on foot, the catches, the exit's steps in any
# order), built by the browser's compiler and run in node: the WebAssembly build of the game,
# its physics and its navigation played to the escape, headless. The page's own tests cover
# what only a page has (its input, its drawing, its storage). Built on demand only:
# scripts/test.sh asks for it.
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  file(GLOB e2e_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
  add_executable(carnival_e2e EXCLUDE_FROM_ALL ${e2e_sources})
  target_link_libraries(carnival_e2e PRIVATE carnival_runner gtest gtest_main)
  carnival_test_includes(carnival_e2e)
  carnival_apply_flags(carnival_e2e)
  target_link_options(carnival_e2e PRIVATE ${web_common_link} -sENVIRONMENT=node -sNODERAWFS=1
                      -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
endif()
