# One place for compiler flags, applied to every target of ours through carnival_apply_flags().
# -Wnull-dereference is left out: GCC 12 raises it at -O2 inside the standard library's own
# iterators, where no null can reach.
set(CARNIVAL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# Clang (the sanitizer and fuzz builds, the browser build's emscripten) has no -Wshadow=local; its -Wshadow
# says far more than we ask for.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(REMOVE_ITEM CARNIVAL_WARNINGS -Wshadow=local)
endif()
if(CARNIVAL_WERROR)
  list(APPEND CARNIVAL_WARNINGS -Werror)
endif()

if(CARNIVAL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # The sanitizers' instrumentation makes GCC's flow analysis report uninitialised reads that
  # cannot happen; the sanitizer run itself is what catches real ones.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND CARNIVAL_WARNINGS -Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments everything it compiles for libFuzzer's coverage; only the fuzz
# programs themselves link the fuzzer's main().
if(CARNIVAL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(carnival_apply_flags target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE ${CARNIVAL_WARNINGS})
endfunction()

# The linker: mold, else lld, when the machine has one (scripts/deps.sh installs mold), for it
# links each of the suite's programs several times faster than the system's ld; the sanitizer
# build's programs, the largest, gain the most. CARNIVAL_LINKER picks one by name ("default"
# keeps the compiler's own). The browser build links with emscripten's.
set(CARNIVAL_LINKER "auto" CACHE STRING "Linker: auto (mold, else lld, else the default), mold, lld or default")
if(NOT EMSCRIPTEN AND NOT CARNIVAL_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  set(candidates ${CARNIVAL_LINKER})
  if(CARNIVAL_LINKER STREQUAL "auto")
    set(candidates mold lld)
  endif()
  set(chosen "")
  foreach(linker IN LISTS candidates)
    string(MAKE_C_IDENTIFIER "CARNIVAL_LINKS_WITH_${linker}" works)
    check_linker_flag(CXX "-fuse-ld=${linker}" ${works})
    if(${works})
      set(chosen ${linker})
      break()
    endif()
  endforeach()
  if(chosen)
    add_link_options(-fuse-ld=${chosen})
    message(STATUS "Linking with ${chosen}")
  elseif(NOT CARNIVAL_LINKER STREQUAL "auto")
    message(FATAL_ERROR "CARNIVAL_LINKER=${CARNIVAL_LINKER}, but the compiler cannot link with it")
  endif()
endif()
