# The browser build's libraries. The native build takes them from Debian's packages; for the
# browser they are built from their upstream sources at the versions Debian ships. Each is named
# by repository and tag, so a connected machine fetches them itself; an offline machine points
# FETCHCONTENT_SOURCE_DIR_<NAME> at a local copy (scripts/web.sh does) and nothing is fetched.
include(FetchContent)

# Upstream sources are not written to be compiled as one file (their file-local helpers share
# names), so they are built file by file whatever the game's own code does.
set(carnival_unity_build ${CMAKE_UNITY_BUILD})
set(CMAKE_UNITY_BUILD OFF)

FetchContent_Declare(sdl2
  GIT_REPOSITORY https://github.com/libsdl-org/SDL.git
  GIT_TAG release-2.26.5)
FetchContent_Declare(sdl2_mixer
  GIT_REPOSITORY https://github.com/libsdl-org/SDL_mixer.git
  GIT_TAG release-2.6.2)
FetchContent_Declare(bullet3
  GIT_REPOSITORY https://github.com/bulletphysics/bullet3.git
  GIT_TAG 3.24)
FetchContent_Declare(recastnavigation
  GIT_REPOSITORY https://github.com/recastnavigation/recastnavigation.git
  GIT_TAG e75adf86f91eb3082220085e42dda62679f9a3ea)

# SDL2: video, events and audio only; emscripten gives the rest. The game draws with GL itself,
# so SDL's own 2D renderer (a fifth of SDL's compile time) is left out.
set(SDL_RENDER OFF CACHE BOOL "" FORCE)
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "" FORCE)
set(SDL_TESTS OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(sdl2)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2-static)
endif()

# SDL2_mixer plays the game's own synthesised samples: no codec is needed.
set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_DEPS_SHARED OFF CACHE BOOL "" FORCE)
foreach(codec CMD FLAC MOD MP3 MIDI OPUS VORBIS WAVE)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(sdl2_mixer)

# Bullet and Recast/Detour: their sources compiled straight into static libraries; their own
# build files bring demos and tools the game does not need. Of Bullet, only what rigid bodies in
# a discrete world use: not the multi-bodies (Featherstone) and their solvers, the vehicle, the
# character controller, GImpact or the world importer (the one file that needs GImpact), which
# were a quarter of Bullet's compile time.
FetchContent_GetProperties(bullet3)
if(NOT bullet3_POPULATED)
  FetchContent_Populate(bullet3)
endif()
file(GLOB_RECURSE bullet_sources CONFIGURE_DEPENDS
  ${bullet3_SOURCE_DIR}/src/LinearMath/*.cpp
  ${bullet3_SOURCE_DIR}/src/BulletCollision/*.cpp
  ${bullet3_SOURCE_DIR}/src/BulletDynamics/*.cpp)
list(FILTER bullet_sources EXCLUDE REGEX
     "/(Featherstone|MLCPSolvers|Vehicle|Character|Gimpact)/|/btCollisionWorldImporter\\.cpp$")
add_library(web_bullet STATIC ${bullet_sources})
target_include_directories(web_bullet SYSTEM PUBLIC ${bullet3_SOURCE_DIR}/src)
target_compile_options(web_bullet PRIVATE -w)
set_target_properties(web_bullet PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
set(BULLET_INCLUDE_DIRS ${bullet3_SOURCE_DIR}/src)
set(BULLET_LIBRARIES web_bullet)

FetchContent_GetProperties(recastnavigation)
if(NOT recastnavigation_POPULATED)
  FetchContent_Populate(recastnavigation)
endif()
set(RECAST_INCLUDE_DIRS)
foreach(part Recast Detour DetourCrowd DetourTileCache)
  file(GLOB part_sources CONFIGURE_DEPENDS ${recastnavigation_SOURCE_DIR}/${part}/Source/*.cpp)
  add_library(web_${part} STATIC ${part_sources})
  target_include_directories(web_${part} SYSTEM PUBLIC ${recastnavigation_SOURCE_DIR}/${part}/Include)
  target_compile_options(web_${part} PRIVATE -w)
  list(APPEND RECAST_INCLUDE_DIRS ${recastnavigation_SOURCE_DIR}/${part}/Include)
endforeach()
target_link_libraries(web_Detour PUBLIC web_Recast)
target_link_libraries(web_DetourCrowd PUBLIC web_Detour)
target_link_libraries(web_DetourTileCache PUBLIC web_Detour)

# What Debian's emscripten (libc++ 13) lacks of C++20, filled in for the game's own sources.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web_compat)
# Clang 14 takes those for C++20 coroutines with a notice that LLVM 15 drops them; this
# emscripten stays on 14.
add_compile_options(-Wno-deprecated-experimental-coroutine)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer)
endif()

# Header-only libraries come from Debian's packages, as natively. Their folders are reached
# through links in the build tree, so that the system's own C headers beside them never
# shadow emscripten's.
set(web_headers ${CMAKE_BINARY_DIR}/web_headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder CLI glm stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} not found: bash scripts/deps.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
  target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${web_headers})
endif()
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED GLOBAL)
  target_include_directories(glm::glm SYSTEM INTERFACE ${web_headers})
endif()
# stb's headers are included by their own names, as Debian's pkg-config file has it, or as
# <stb/...>.
# Debian's libstb holds the compiled functions natively; the browser build compiles the two it
# uses from the same headers (stb_image is compiled by its one user, engine/web/picture.cpp).
set(web_stb_source ${CMAKE_BINARY_DIR}/web_stb.c)
file(WRITE ${web_stb_source} "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(web_stb_functions STATIC ${web_stb_source})
target_include_directories(web_stb_functions SYSTEM PRIVATE ${web_headers}/stb)
target_compile_options(web_stb_functions PRIVATE -w)
add_library(web_stb INTERFACE IMPORTED GLOBAL)
target_include_directories(web_stb SYSTEM INTERFACE ${web_headers} ${web_headers}/stb)
target_link_libraries(web_stb INTERFACE web_stb_functions)

set(CMAKE_UNITY_BUILD ${carnival_unity_build})

# Debian's emscripten finds the JavaScript modules of its optimiser only through NODE_PATH; the
# link steps get it whoever starts the build.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
