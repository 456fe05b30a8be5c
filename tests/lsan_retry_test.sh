#!/usr/bin/env bash
# lsan_retry.sh runs a program again only after LeakSanitizer's tracer crashed at the exit of a
# run that passed; a leak, a failed test or another crash goes out as it came, the first time.
set -u
retry=$(dirname "$0")/lsan_retry.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
# A fake program: the n-th run (counted in $dir/runs) prints what `case` says for that run.
cat >"$dir/program" <<'PROGRAM'
#!/usr/bin/env bash
dir=$(dirname "$0")
n=$(( $(cat "$dir/runs" 2>/dev/null || echo 0) + 1 ))
echo "$n" >"$dir/runs"
case "$(sed -n "${n}p" "$dir/plan")" in
  pass) echo "[  PASSED  ] 1 test."; exit 0 ;;
  tracer) echo "[  PASSED  ] 1 test."
          echo "Tracer caught signal 11: addr=0x16a8 pc=0x1 sp=0x2" >&2
          echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1 ;;
  leak) echo "[  PASSED  ] 1 test."
        echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 23 ;;
  failed) echo "[  FAILED  ] A.Test"
          echo "Tracer caught signal 11: addr=0x16a8 pc=0x1 sp=0x2" >&2
          echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1 ;;
  crash) echo "AddressSanitizer: heap-use-after-free" >&2; exit 1 ;;
esac
PROGRAM
chmod +x "$dir/program"
# plan (one word a run), the status wanted, the runs wanted
check() {
  printf '%s\n' $1 >"$dir/plan"
  rm -f "$dir/runs"
  bash "$retry" "$dir/program" >/dev/null 2>&1
  local status=$? runs
  runs=$(cat "$dir/runs")
  if [ "$status" != "$2" ] || [ "$runs" != "$3" ]; then
    echo "plan '$1': status $status after $runs run(s), wanted $2 after $3"
    fail=1
  fi
}
check "pass" 0 1
check "tracer pass" 0 2
check "tracer tracer pass" 0 3
check "tracer tracer tracer" 1 3
check "leak pass" 23 1
check "failed pass" 1 1
check "crash pass" 1 1
exit $fail
