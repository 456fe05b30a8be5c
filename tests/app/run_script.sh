#!/usr/bin/env bash
# Runs one script headless through the game binary and checks how it ended. The script says
# what to expect in its own comments:
#   # exit: N       the exit status (0 when absent)
#   # says: TEXT    a text the output must hold (any number of these)
#   # args: ...     more options for the binary
# The run gets a home of its own (and no XDG folders), so it starts from an empty store and
# never writes into the real home.
set -uo pipefail
binary=$(realpath "$1")
script=$(realpath "$2")
want_exit=$(sed -n 's/^# exit: *//p' "$script" | head -n1)
want_exit=${want_exit:-0}
args=$(sed -n 's/^# args: *//p' "$script" | head -n1)

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# shellcheck disable=SC2086
output=$(cd "$home" && env -u XDG_CACHE_HOME -u XDG_DATA_HOME -u CARNIVAL_PREFS \
  -u CARNIVAL_CONFIG_SERVER HOME="$home" "$binary" --headless --script "$script" $args 2>&1)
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
exit $fail
