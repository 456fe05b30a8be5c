#!/usr/bin/env bash
# Installs what is missing, then builds the game and the benchmarks in the normal build (and
# runs each benchmark program once, so none rots), builds and runs the whole suite in the
# address + undefined-behaviour sanitizer build, then the browser build and its tests in headless
# Chromium. Exits non-zero on any failure. The optimised game code is still played end to end:
# the browser build is optimised and its end-to-end tests play the real scenes. The benchmarks'
# figures are not part of it: scripts/bench.sh prints them.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything the whole command needs, the browser's tools too, before anything runs beside it.
bash scripts/deps.sh --web
jobs=$(nproc)

source scripts/display.sh

# Each stage says when it starts and how long the one before it took.
stage_started=$SECONDS
stage_name=
stage() {
  [ -n "$stage_name" ] && echo "=== $stage_name took $((SECONDS - stage_started)) s"
  stage_name=$1
  stage_started=$SECONDS
  [ -n "$stage_name" ] && echo "=== $stage_name"
  return 0
}

run_suite() {
  local preset=$1
  stage "$preset build"
  cmake --preset "$preset" -DCARNIVAL_WERROR=ON >/dev/null || return 1
  cmake --build --preset "$preset" -j "$jobs" || return 1
  stage "$preset tests"
  ctest --preset "$preset" -j "$jobs" || return 1
}

# The normal build: the game a player runs, its tools and the benchmarks, under -Werror. Its
# test programs are the sanitizer build's, built a second time for nothing but minutes.
release_step() {
  stage "release build (the game and the benchmarks)"
  cmake --preset release -DCARNIVAL_WERROR=ON >/dev/null || return 1
  cmake --build --preset release --target carnival benchmarks -j "$jobs" || return 1
  stage "release benchmarks, one round each"
  ctest --preset release -R '^Bench\.' -j "$jobs" || return 1
}

# The browser build shares nothing with the native builds, so it starts at once, beside them,
# at the lowest priority: it takes the time the native stages leave idle (their links, their
# tests' waits) and little else; the browser stage then waits for what is left of it.
mkdir -p build
web_log=build/web-build.log
(
  set -e
  jobs=$jobs CARNIVAL_WEB_TARGETS=carnival_e2e nice -n 19 bash scripts/web.sh --build-only --werror
) >"$web_log" 2>&1 &
web_build=$!

status=0
release_step || status=1
run_suite asan || status=1

# The browser build's tests, in node and in headless Chromium against a page served on
# 127.0.0.1. build/web is kept between runs, so only a first run (or a fresh clone) builds the
# browser's libraries.
web_step() {
  stage "web build (the rest of it: it began beside the native stages)"
  local built=0
  wait "$web_build" || built=$?
  cat "$web_log"
  [ "$built" -eq 0 ] || return 1
  stage "web end-to-end tests (the WebAssembly build in node)"
  node build/web/app/carnival_e2e.js --gtest_brief=1 || return 1
  stage "web tests"
  python3 tests/web/web_test.py --site build/web/site --shots build/web/shots || return 1
  stage "web app tests (manifest, installability, offline, updates, transfer, loading bar)"
  python3 tests/web/install_test.py --site build/web/site || return 1
}
if web_step; then
  stage ""
  echo "=== web: PASS"
else
  stage ""
  echo "=== web: FAIL"
  status=1
fi
echo "=== the whole test command took $SECONDS s"
exit "$status"
