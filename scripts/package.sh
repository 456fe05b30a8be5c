#!/usr/bin/env bash
# Builds the desktop game's Debian package from the release build:
#   bash scripts/package.sh            build/package/carnival-escape_<version>_<arch>.deb
# Only the game and its icons are (re)built; the rest of build/release is left as it is. Install
# the package with: sudo apt install ./build/package/carnival-escape_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ ! -f build/release/CMakeCache.txt ]; then
  cmake --preset release >/dev/null
fi
cmake --build --preset release --target carnival carnival_icons -j "${jobs:-$(nproc)}"
rm -rf build/package
(cd build/release && cpack -G DEB -B "$(pwd)/../package" >/dev/null)
rm -rf build/package/_CPack_Packages
deb=$(ls build/package/carnival-escape_*.deb)
echo "The package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Package Version Architecture Depends
