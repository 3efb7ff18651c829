#!/usr/bin/env bash
# Runs the benchmarks and prints a table of each figure against its target.
#
#   bench/run_benchmarks.sh [BUILD_DIR]
#
# BUILD_DIR is configured with -DDIRADEV_BENCH=ON (default build-bench, made
# here when missing). Instruction counts come from valgrind's callgrind with
# collection switched on only inside the measured functions; wall times from
# Google Benchmark. Set DIRADEV_BENCH_QUICK=1 to skip the 100x count (the
# slowest step, a few minutes under callgrind).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

if [[ ! -x $build/bench/MasterList_bench || ! -x $build/bench/xml_bench ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIRADEV_BENCH=ON \
    -DDIRADEV_GUI=OFF -DDIRADEV_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j4 --target MasterList_bench xml_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# count SIDE SCALE TIMES -> instructions per run of masterlist_bench_SIDE
count() {
  local side=$1 scale=$2 times=$3
  valgrind --tool=callgrind --toggle-collect="masterlist_bench_$side" \
    --callgrind-out-file="$out/$side.$scale.cg" \
    "$build/bench/MasterList_bench" --count "$side" "$scale" "$times" \
    >"$out/$side.$scale.txt" 2>"$out/$side.$scale.log"
  awk -v t="$times" '/^(summary|totals):/ {printf "%d\n", $2 / t; exit}' "$out/$side.$scale.cg"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "NOT met" }'; }

echo "== instruction counts (callgrind) =="
pugi1=$(count pugi 1 3)
build1=$(count build 1 3)
build10=$(count build 10 1)
if [[ ${DIRADEV_BENCH_QUICK:-0} == 1 ]]; then
  build100=""
else
  build100=$(count build 100 1)
fi

printf '%-52s %16s\n' "measure" "instructions"
printf '%-52s %16d\n' "pugixml load_buffer, DEREDURUVO.xml" "$pugi1"
printf '%-52s %16d\n' "master list build, 1x (257 figures)" "$build1"
printf '%-52s %16d\n' "master list build, 10x" "$build10"
[[ -n $build100 ]] && printf '%-52s %16d\n' "master list build, 100x" "$build100"
echo
printf '%-40s %10s %10s %8s\n' "figure" "value" "target" ""
r=$(ratio "$build1" "$pugi1")
printf '%-40s %10s %10s %8s\n' "build 1x / pugixml parse" "$r" "<= 4" "$(verdict "$r" 4)"
r=$(ratio "$build10" "$build1")
printf '%-40s %10s %10s %8s\n' "build 10x / build 1x" "$r" "<= 11" "$(verdict "$r" 11)"
if [[ -n $build100 ]]; then
  r=$(ratio "$build100" "$build1")
  printf '%-40s %10s %10s %8s\n' "build 100x / build 1x" "$r" "<= 110" "$(verdict "$r" 110)"
fi

echo
echo "== wall time (Google Benchmark) =="
"$build/bench/MasterList_bench" --benchmark_min_time=0.5 2>/dev/null |
  awk '/^BM_/ {printf "%-32s %12s %s\n", $1, $2, $3}'
