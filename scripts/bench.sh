#!/usr/bin/env bash
# Builds the release preset and prints the benchmarks' figures: the frame, the level's build and
# frames, the chasers, physics, navigation, the store's saves and the renderer (in a window, on
# a virtual display of its own when there is none). Figures, not a verdict: it fails only when
# the build does or a benchmark program cannot run.
#   bash scripts/bench.sh                    every benchmark program
#   bash scripts/bench.sh nav physics        only bench_nav and bench_physics
#   bash scripts/bench.sh -- --benchmark_min_time=1 ...   Google Benchmark's options for each
set -euo pipefail
cd "$(dirname "$0")/.."
names=()
options=(--benchmark_min_time=0.05)
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; options=("$@"); break ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${jobs:-$(nproc)}"
source scripts/display.sh

programs=()
if [ ${#names[@]} -eq 0 ]; then
  programs=(build/release/bench/bench_*)
else
  for n in "${names[@]}"; do programs+=("build/release/bench/bench_${n#bench_}"); done
fi
status=0
for b in "${programs[@]}"; do
  if [ ! -x "$b" ]; then
    echo "bench: no program $b" >&2
    status=1
    continue
  fi
  echo "=== $(basename "$b")"
  "$b" "${options[@]}" || status=1
done
exit "$status"
