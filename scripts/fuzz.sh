#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer with the address and undefined-behaviour
# sanitizers) and runs each for SECONDS (default 60), the two side by side, one core each.
# They start from the corpus kept in fuzz/corpus/<target>; what they find new goes to
# build/fuzz/corpus/<target>, and a crash, leak or hang to build/fuzz/findings/<target>/.
# A finding belongs in fuzz/corpus/<target> once mended: the suite replays that folder.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g" \
  -DCARNIVAL_FUZZ=ON -DCARNIVAL_TESTS=OFF -DCARNIVAL_BENCH=OFF >/dev/null
cmake --build build/fuzz --target fuzz_config_document fuzz_picture -j 2

declare -A max_len=([config_document]=8192 [picture]=65536)
pids=()
for target in config_document picture; do
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/findings/$target"
  build/fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -max_len="${max_len[$target]}" -artifact_prefix="build/fuzz/findings/$target/" \
    "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do wait "${pids[$i]}" || status=1; done
for target in config_document picture; do
  echo "=== $target"
  grep -E "^stat::|^#[0-9]+ *DONE|ERROR|SUMMARY" "build/fuzz/$target.log" || true
  ls "build/fuzz/findings/$target"
done
exit "$status"
