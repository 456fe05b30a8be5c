#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it in a window. Arguments
# go to the game (`bash scripts/play.sh --scene 5`, `--headless --script FILE`, `--help`). With
# no display (a server without DISPLAY) the game says so and exits; --headless runs there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target carnival
exec ./build/release/app/carnival "$@"
