#!/usr/bin/env bash
# Installs what is missing, builds the game in release mode and starts it in a window. Arguments
# go to the game (`bash scripts/play.sh --scene 5`, `--headless --script FILE`, `--help`). With
# no display (a server without DISPLAY) the game says so and exits; --headless runs there.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
(
  cd "$repo"
  bash scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target carnival
)
# From the caller's folder, so that relative files (--script, --screenshot, --prefs) mean theirs.
exec "$repo/build/release/app/carnival" "$@"
