# One place for compiler flags, applied to every target of ours through carnival_apply_flags().
# -Wnull-dereference is left out: GCC 12 raises it at -O2 inside the standard library's own
# iterators, where no null can reach.
set(CARNIVAL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# Clang (the fuzz build, the browser build's emscripten) has no -Wshadow=local; its -Wshadow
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
  list(APPEND CARNIVAL_WARNINGS -Wno-maybe-uninitialized)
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
