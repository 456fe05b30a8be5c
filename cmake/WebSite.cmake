# The browser build's site, build/web/site: the page (web/index.html), carnival.js and
# carnival.wasm, and carnival.data, which emscripten preloads into the page's file system at
# /data before the game starts: the font and the navigation bakes of every level. Beside them
# what makes it an app a phone installs: the manifest, the icons, the service worker (sw.js)
# that keeps the build for offline play, and a gzip and a brotli copy of every file
# (web/finish_site.py, run after every link).
set(CARNIVAL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web_data ${CMAKE_BINARY_DIR}/data)

# SDL's audio reaches for two of emscripten's library functions by name; a file hands them
# over, since a '$' on the command line would be eaten by the shell the build runs in.
file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")

# The command line's parser reports a bad option by throwing; only it is built with exceptions.
target_compile_options(carnival_play PRIVATE -fexceptions)

set(web_common_link -fexceptions -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB)
# The programs that only run in node at build or test time (the bake, the icons, the end-to-end
# tests) link without the optimiser's whole-program passes over the wasm: their code is compiled
# optimised like the game's, and the passes cost far more time at link than they save in a run.
set(web_tool_link -O1)

# Every level's navigation mesh, baked by the browser build's own code running in node.
add_executable(carnival_navbake ${CMAKE_SOURCE_DIR}/app/web_bake_main.cpp)
target_link_libraries(carnival_navbake PRIVATE carnival_wiring carnival_scenes)
carnival_apply_flags(carnival_navbake)
# Node's own fetch cannot load a file path, so the wasm is read and compiled synchronously.
target_link_options(carnival_navbake PRIVATE ${web_common_link} ${web_tool_link} -sENVIRONMENT=node -sNODERAWFS=1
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

# The icons of the home screen, drawn by the project's own tool (the desktop's too), run in node.
add_executable(carnival_icon ${CMAKE_SOURCE_DIR}/app/icon_main.cpp)
target_link_libraries(carnival_icon PRIVATE web_stb)
carnival_apply_flags(carnival_icon)
target_link_options(carnival_icon PRIVATE ${web_tool_link} -sENVIRONMENT=node -sNODERAWFS=1
                    -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_stamp ${CMAKE_BINARY_DIR}/icons.stamp)
add_custom_command(OUTPUT ${icon_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:carnival_icon> ${icon_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${icon_stamp}
  DEPENDS carnival_icon
  COMMENT "Drawing the game's icons")
add_custom_target(carnival_web_icons DEPENDS ${icon_stamp})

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
set_property(TARGET carnival APPEND PROPERTY LINK_DEPENDS ${bake_stamp}
             ${CMAKE_BINARY_DIR}/data_files.txt)

# The rest of the site, made after every link: the page, the manifest and icons, the service
# worker naming this build, the compressed copies. A change to any of them relinks, so that the
# site is always one build.
find_program(PYTHON3_EXECUTABLE NAMES python3 REQUIRED)
set(site_sources ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
    ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/finish_site.py)
add_dependencies(carnival carnival_web_icons)
set_property(TARGET carnival APPEND PROPERTY LINK_DEPENDS ${site_sources} ${icon_stamp})
add_custom_command(TARGET carnival POST_BUILD
  COMMAND ${PYTHON3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/finish_site.py
          --site ${CARNIVAL_SITE_DIR} --page ${CMAKE_SOURCE_DIR}/web/index.html
          --worker ${CMAKE_SOURCE_DIR}/web/sw.js
          --manifest ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest --icons ${icon_dir}
  COMMENT "Finishing the site: page, manifest, icons, service worker, compressed copies")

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
  target_link_options(carnival_e2e PRIVATE ${web_common_link} ${web_tool_link} -sENVIRONMENT=node -sNODERAWFS=1
                      -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
endif()
