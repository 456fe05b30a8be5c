#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Idempotent: when all are
# present it prints nothing and touches nothing. clang and its runtime build the sanitizer
# build and the fuzz targets (scripts/fuzz.sh); dpkg-dev, desktop-file-utils and appstream
# build and check the desktop package (scripts/package.sh). brotli compresses the browser
# build's files beside gzip.
#   bash scripts/deps.sh          the native build and its tests
#   bash scripts/deps.sh --web    also the browser build (emscripten) and its tests (chromium)
set -euo pipefail
web=0
for a in "$@"; do
  case "$a" in
    --web) web=1 ;;
    *) echo "usage: bash scripts/deps.sh [--web]" >&2; exit 2 ;;
  esac
done
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libbullet-dev librecast-dev
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri
  libcurl4-openssl-dev libturbojpeg0-dev libstb-dev libglm-dev libcpp-httplib-dev libcli11-dev
  fonts-dejavu-core xvfb xauth clang-format mold
  clang libclang-rt-14-dev
  dpkg-dev desktop-file-utils appstream
)
if [ "$web" -eq 1 ]; then
  packages+=(emscripten chromium python3 googletest brotli)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
