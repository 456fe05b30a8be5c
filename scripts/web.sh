#!/usr/bin/env bash
# Builds the game for a phone's browser and serves it.
#   bash scripts/web.sh                 build into build/web/ and serve http://127.0.0.1:8080/
#   bash scripts/web.sh --host 0.0.0.0  serve the phones on this network too
#   bash scripts/web.sh --build-only    build and stop (--werror: warnings are errors, as in CI)
#   bash scripts/web.sh --host 0.0.0.0 --cert FILE --key FILE
#                                       serve HTTPS (PEM files): what a phone needs to install the
#                                       game and play it offline
# The site is served by scripts/serve.py: the compressed copies the build made, with their
# Content-Encoding, and the types a browser wants (application/wasm for the WebAssembly).
# The four libraries the browser needs are built from their upstream sources. Offline, they come
# from a local copy (CARNIVAL_WEB_SOURCES, else a shared/vendor folder beside or above the
# repository); on a connected machine without one, CMake fetches each from its repository at
# its tag.
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
cert=
key=
extra_cmake=()
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    --cert) cert=${2:?--cert needs a file}; shift 2 ;;
    --key) key=${2:?--key needs a file}; shift 2 ;;
    --werror) extra_cmake+=(-DCARNIVAL_WERROR=ON); shift ;;
    *) echo "usage: bash scripts/web.sh [--host ADDRESS] [--port N] [--cert FILE --key FILE] [--build-only] [--werror]" >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh --web

# The local copies: $CARNIVAL_WEB_SOURCES, else the first shared/vendor folder found beside the
# repository or above it (a clone or a worktree of it on the build machines).
sources=${CARNIVAL_WEB_SOURCES:-}
if [ -z "$sources" ]; then
  dir=$(pwd)
  while [ "$dir" != / ]; do
    dir=$(dirname "$dir")
    if [ -d "$dir/shared/vendor/SDL2-2.26.5" ]; then sources=$dir/shared/vendor; break; fi
  done
fi
local_sources=()
if [ -n "$sources" ] && [ -d "$sources" ]; then
  echo "Browser libraries from the local copies in $sources"
  local_sources=(
    -DFETCHCONTENT_FULLY_DISCONNECTED=ON
    -DFETCHCONTENT_SOURCE_DIR_SDL2="$sources/SDL2-2.26.5"
    -DFETCHCONTENT_SOURCE_DIR_SDL2_MIXER="$sources/SDL2_mixer-2.6.2"
    -DFETCHCONTENT_SOURCE_DIR_BULLET3="$sources/bullet3-3.24"
    -DFETCHCONTENT_SOURCE_DIR_RECASTNAVIGATION="$sources/recastnavigation-e75adf8"
  )
else
  echo "No local copies of the browser libraries: CMake fetches them from their repositories"
fi
# Configuring the first time checks the libraries' platform: every check links a small program
# with emscripten, three minutes one after another. For the emscripten whose answers are kept in
# cmake/ they are preloaded instead; later runs reuse build/web and rebuild only what changed.
preload=()
version=$(emcc --version 2>/dev/null | head -1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -1 || true)
checks=cmake/web_checks_emscripten_${version}.cmake
if [ -n "$version" ] && [ -f "$checks" ] && [ ! -f build/web/CMakeCache.txt ]; then
  preload=(-C "$checks")
fi
cmake "${preload[@]}" --preset web "${local_sources[@]}" "${extra_cmake[@]}" >/dev/null
# CARNIVAL_WEB_TARGETS adds targets to the same build (the test command adds the end-to-end
# tests, whose compile then runs beside the game's link).
# shellcheck disable=SC2086
cmake --build --preset web --target carnival ${CARNIVAL_WEB_TARGETS:-} -j "${jobs:-$(nproc)}"
echo "The site: build/web/site ($(du -sh build/web/site | cut -f1))"

if [ "$serve" -eq 1 ]; then
  scheme=http
  tls=()
  if [ -n "$cert$key" ]; then
    [ -n "$cert" ] && [ -n "$key" ] || { echo "--cert and --key go together" >&2; exit 2; }
    scheme=https
    tls=(--cert "$cert" --key "$key")
  fi
  if [ "$host" = 0.0.0.0 ]; then
    echo "On a phone on this network: $scheme://$(hostname -I 2>/dev/null | cut -d' ' -f1):$port/"
    [ "$scheme" = https ] || echo "(over http a phone plays, but cannot install the game or play it offline: see the README)"
  fi
  exec python3 scripts/serve.py --host "$host" --port "$port" --directory build/web/site "${tls[@]}"
fi
