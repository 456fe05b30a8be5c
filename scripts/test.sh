#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: in the normal build and
# in the address + undefined-behaviour sanitizer build; then the browser build and its tests in
# headless Chromium. Exits non-zero on any failure. The benchmarks' figures are not part of it:
# scripts/bench.sh prints them (the suite only checks that each benchmark program runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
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

status=0
run_suite release || status=1
run_suite asan || status=1

# The browser build, in headless Chromium against a page served on 127.0.0.1. build/web is kept
# between runs, so only a first run (or a fresh clone) builds the browser's libraries.
web_step() {
  stage "web build"
  bash scripts/web.sh --build-only --werror || return 1
  cmake --build --preset web --target carnival_e2e -j "$jobs" || return 1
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
