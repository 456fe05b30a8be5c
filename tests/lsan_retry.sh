#!/usr/bin/env bash
# Runs one test program of the sanitizer build. LeakSanitizer's own tracer sometimes crashes at a
# process's exit on a loaded machine ("Tracer caught signal 11 ... LeakSanitizer has encountered
# a fatal error"), after the test itself has passed: a fault of the sanitizer runtime, not of the
# game (in one build of this machine's, 22 of 1500 runs of the GL tests; in another, none).
# Then, and only then, the program runs again, at most twice more, and this says so; its leak
# check runs again with it. A leak report, a failed test, any other crash or status goes out
# unchanged.
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  "$@" >"$out" 2>"$err"
  status=$?
  cat "$out"
  cat "$err" >&2
  if [ "$status" -ne 0 ] && [ "$attempt" -lt 3 ] &&
    grep -q "^Tracer caught signal" "$err" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$err" &&
    ! grep -q "LeakSanitizer: detected memory leaks" "$err" &&
    ! grep -q "^\[  FAILED  \]" "$out"; then
    echo "lsan_retry: LeakSanitizer's tracer crashed at exit, after the run itself; running it again" >&2
    continue
  fi
  exit "$status"
done
