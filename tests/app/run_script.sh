#!/usr/bin/env bash
# Runs one script headless through the game binary and checks how it ended. The script says
# what to expect in its own comments:
#   # exit: N       the exit status (0 when absent)
#   # says: TEXT    a text the output must hold (any number of these)
#   # args: ...     more options for the binary
#   # windowed      run it in a window (the suite gives it Xvfb), not headless; skipped (77)
#                   without a DISPLAY
#   # writes: FILE  a PNG the run must leave in its working folder
# The run gets a home of its own (and no XDG folders), so it starts from an empty store and
# never writes into the real home.
set -uo pipefail
binary=$(realpath "$1")
script=$(realpath "$2")
want_exit=$(sed -n 's/^# exit: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)
mode=--headless
grep -qx '# windowed' "$script" && mode=
# A windowed script without a display is skipped (the status the suite reads as a skip), the
# way the window and render tests skip.
if [ -z "$mode" ] && [ -z "${DISPLAY:-}" ]; then
  echo "run_script: skipped: DISPLAY is not set: this script runs in a window (the test command runs it under Xvfb)"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# shellcheck disable=SC2086
output=$(cd "$home" && env -u XDG_CACHE_HOME -u XDG_DATA_HOME -u CARNIVAL_PREFS \
  -u CARNIVAL_CONFIG_SERVER HOME="$home" "$binary" $mode --script "$script" $args 2>&1)
status=$?
echo "$output"
fail=0
if [ "$status" != "$want_exit" ]; then
  echo "run_script: exit status $status, expected $want_exit"
  fail=1
fi
while IFS= read -r text; do
  if ! grep -qF -- "$text" <<<"$output"; then
    echo "run_script: the output does not hold: $text"
    fail=1
  fi
done < <(sed -n 's/^# says: *//p' "$script")
while IFS= read -r file; do
  if [ "$(head -c 8 "$home/$file" 2>/dev/null | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    echo "run_script: $file is not a PNG the run wrote"
    fail=1
  fi
done < <(sed -n 's/^# writes: *//p' "$script")
exit $fail
