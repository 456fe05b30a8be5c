#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: in the normal build and
# in the address + undefined-behaviour sanitizer build; then the browser build and its tests in
# headless Chromium. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

# Tests that need a window get a virtual display of their own.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  Xvfb :97 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=:97
fi

run_suite() {
  local preset=$1
  echo "=== $preset build"
  cmake --preset "$preset" -DCARNIVAL_WERROR=ON >/dev/null || return 1
  cmake --build --preset "$preset" -j "$jobs" || return 1
  echo "=== $preset tests"
  ctest --preset "$preset" -j "$jobs" || return 1
}

status=0
run_suite release || status=1

# Figures only, not a pass/fail gate; printed before the sanitizer run so the suite's own
# summary stays the last thing said.
echo "=== benchmarks"
for b in build/release/bench/bench_*; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.05 2>&1 | grep -vE '^\*\*\*|^$' || true
done

run_suite asan || status=1

# The browser build, in headless Chromium against a page served on 127.0.0.1. build/web is kept
# between runs, so only a first run (or a fresh clone) builds the browser's libraries.
web_step() {
  echo "=== web build"
  bash scripts/web.sh --build-only --werror || return 1
  cmake --build --preset web --target carnival_e2e -j "$jobs" || return 1
  echo "=== web end-to-end tests (the WebAssembly build in node)"
  node build/web/app/carnival_e2e.js --gtest_brief=1 || return 1
  echo "=== web tests"
  python3 tests/web/web_test.py --site build/web/site --shots build/web/shots || return 1
  echo "=== web app tests (manifest, installability, offline, updates, transfer, loading bar)"
  python3 tests/web/install_test.py --site build/web/site || return 1
}
if web_step; then
  echo "=== web: PASS"
else
  echo "=== web: FAIL"
  status=1
fi
exit "$status"
