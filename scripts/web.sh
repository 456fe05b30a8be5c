#!/usr/bin/env bash
# Builds the game for a phone's browser and serves it.
#   bash scripts/web.sh                 build into build/web/ and serve http://127.0.0.1:8080/
#   bash scripts/web.sh --host 0.0.0.0  serve the phones on this network too
#   bash scripts/web.sh --build-only    build and stop
# The four libraries the browser needs are built from their upstream sources. Offline, they come
# from a local copy (CARNIVAL_WEB_SOURCES, by default ../shared/vendor beside the repository);
# on a connected machine without one, CMake fetches each from its repository at its tag.
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?--host needs an address}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "usage: bash scripts/web.sh [--host ADDRESS] [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh --web
# Debian's emscripten finds its optimiser's JavaScript modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

sources=${CARNIVAL_WEB_SOURCES:-$(cd .. && pwd)/shared/vendor}
local_sources=()
if [ -d "$sources" ]; then
  local_sources=(
    -DFETCHCONTENT_FULLY_DISCONNECTED=ON
    -DFETCHCONTENT_SOURCE_DIR_SDL2="$sources/SDL2-2.26.5"
    -DFETCHCONTENT_SOURCE_DIR_SDL2_MIXER="$sources/SDL2_mixer-2.6.2"
    -DFETCHCONTENT_SOURCE_DIR_BULLET3="$sources/bullet3-3.24"
    -DFETCHCONTENT_SOURCE_DIR_RECASTNAVIGATION="$sources/recastnavigation-e75adf8"
  )
fi
cmake --preset web "${local_sources[@]}" >/dev/null
cmake --build --preset web -j "$(nproc)"

if [ "$serve" -eq 1 ]; then
  echo "Serving the game on http://$host:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind "$host" --directory build/web/site
fi
