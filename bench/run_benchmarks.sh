#!/usr/bin/env bash
# Runs the benchmarks and prints a table of each figure against its target.
#
#   bench/run_benchmarks.sh [BUILD_DIR]
#
# BUILD_DIR is configured with -DDIRADEV_BENCH=ON (default build-bench, made
# here when missing). Instruction counts come from valgrind's callgrind with
# collection switched on only inside the measured functions; wall times from
# Google Benchmark; start-up, CPU and memory of the saver on Xvfb (through
# bench/saver_measure.py). Set DIRADEV_BENCH_QUICK=1 to skip the 100x count
# (the slowest step, a few minutes under callgrind), DIRADEV_BENCH_PARTS=saver
# or master to run only one half, and DIRADEV_BENCH_STEPS (see below) to pick
# steps of the saver half.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

# The saver's figures need the stat card and the saver in the build.
saver=0
[[ -f card/formFigureStatsDef.h && -f saver/diradev.cpp ]] && saver=1
if [[ ! -f $build/CMakeCache.txt ]]; then
  gui=OFF
  ((saver)) && gui=ON
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIRADEV_BENCH=ON \
    -DDIRADEV_GUI=$gui -DDIRADEV_TESTS=OFF >/dev/null
fi
grep -q '^DIRADEV_GUI:BOOL=ON' "$build/CMakeCache.txt" || saver=0
targets=(MasterList_bench xml_bench)
((saver)) && targets+=(CardPage_bench minimal_qt first_pixel bare_loop diradev diradev-tool)
cmake --build "$build" -j4 --target "${targets[@]}" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# callgrind counts each turn of a rep-prefixed string instruction as one
# instruction, and glibc fills and copies large blocks with them, so a 1.4 MB
# fill would count 1.4 M. These tunables make glibc use its vector loops
# instead, whose count is what a processor runs.
callgrind=(env GLIBC_TUNABLES=glibc.cpu.x86_rep_stosb_threshold=1099511627776:glibc.cpu.x86_rep_movsb_threshold=1099511627776 valgrind --tool=callgrind)

# count SIDE SCALE TIMES -> instructions per run of masterlist_bench_SIDE
count() {
  local side=$1 scale=$2 times=$3
  "${callgrind[@]}" --toggle-collect="masterlist_bench_$side" \
    --callgrind-out-file="$out/$side.$scale.cg" \
    "$build/bench/MasterList_bench" --count "$side" "$scale" "$times" \
    >"$out/$side.$scale.txt" 2>"$out/$side.$scale.log"
  awk -v t="$times" '/^(summary|totals):/ {printf "%d\n", $2 / t; exit}' "$out/$side.$scale.cg"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "NOT met" }'; }

# DIRADEV_BENCH_PARTS: "master", "saver" or both (default).
parts=${DIRADEV_BENCH_PARTS:-master saver}
if [[ $parts == *master* ]]; then
echo "== instruction counts (callgrind) =="
# One build per process, as the saver builds it (first-use costs such as the
# collator and the vocabulary's memos included); pugixml averaged over 3.
pugi1=$(count pugi 1 3)
build1=$(count build 1 1)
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
fi
[[ $parts == *saver* ]] || exit 0

((saver)) || { echo; echo "(the stat card or the saver is not in this tree: saver figures skipped)"; exit 0; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
minimum() { sort -n | head -1; }
stats() { local v; v=$(cat); printf '%s/%s' "$(minimum <<<"$v")" "$(median <<<"$v")"; }
col() { awk -v c="$1" '{ print $c }'; }
# DIRADEV_BENCH_STEPS picks steps of the saver half (all by default):
# page livepage first render cpu memory.
steps=" ${DIRADEV_BENCH_STEPS:-page livepage first render cpu memory} "
step() { [[ $steps == *" $1 "* ]]; }
measure=bench/saver_measure.py
exe=$(realpath "$build/saver/diradev")
peer=$(realpath "$build/bench/minimal_qt")
tool=$(realpath "$build/tools/diradev-tool")

echo
echo "== one page of the saver against decoding DASKBG1_JPG =="
# The page turn of the saver window with its drawn card and the loop turn that
# paints it (bench/card/CardPage_bench.cpp), warm and cold; the background
# decode as the yardstick.
cg() { # what times -> instructions per call
  "${callgrind[@]}" --toggle-collect="cardpage_bench_$3" \
    --callgrind-out-file="$out/page.$1.cg" "$build/bench/CardPage_bench" --count "$1" "$2" \
    >/dev/null 2>&1
  awk -v t="$2" '/^(summary|totals):/ {printf "%d\n", $2 / t; exit}' "$out/page.$1.cg"
}
below() { awk -v r="$1" 'BEGIN { print (r <= 1) ? "met" : "NOT met" }'; }
jpeg=$(cg jpeg 5 jpeg)
printf '%-52s %12s\n' "background decode, instructions" "$jpeg"
if step page; then
  warm=$(cg page 20 page)
  cold=$(cg cold 50 page)
  for side in warm cold; do
    v=${!side}
    r=$(ratio "$v" "$jpeg")
    printf '%-52s %12s  ratio %s <= 1 %s\n' "page, $side (benchmark), instructions" "$v" "$r" "$(below "$r")"
  done
  "$build/bench/CardPage_bench" --benchmark_min_time=0.5 2>/dev/null |
    awk '/^BM_/ {printf "  %-30s %12s %s (cpu %s %s)\n", $1, $2, $3, $4, $5}'
fi

export DIRADEV_BENCH_BIN=$(realpath "$build/bench")
# DIRADEV_BENCH_PAIRS interleaved runs of each pair (10 by default), on each
# screen size of DIRADEV_BENCH_SCREENS.
pairs=${DIRADEV_BENCH_PAIRS:-10}
screens=${DIRADEV_BENCH_SCREENS:-1024x768 1280x1024 3840x2160}

# against_peer LABEL TIME_TARGET CPU_TARGET MEM_TARGET OWN PEER: interleaved
# pairs of two saver_measure.py argument lists (names of arrays); min/median
# of wall time, peak memory and CPU time of each side, and the ratios of the
# medians against the targets.
against_peer() {
  local label=$1 tt=$2 ct=$3 mt=$4 own_file peer_file r
  local -n own_cmd=$5 peer_cmd=$6
  own_file=$(mktemp -p "$out") peer_file=$(mktemp -p "$out")
  for ((i = 0; i < pairs; i++)); do
    /usr/bin/python3 "$measure" "${own_cmd[@]}" >>"$own_file"
    /usr/bin/python3 "$measure" "${peer_cmd[@]}" >>"$peer_file"
  done
  printf '%-44s %22s %22s\n' "$label (min/median of $pairs)" "own" "peer"
  local names=("" "time, s" "peak memory, kB" "CPU, s") targets=("" "$tt" "$mt" "$ct")
  for c in 1 2 3; do
    local o p
    o=$(col $c <"$own_file" | stats) p=$(col $c <"$peer_file" | stats)
    r=$(ratio "${o#*/}" "${p#*/}")
    printf '  %-42s %22s %22s  ratio %s <= %s %s\n' "${names[$c]}" "$o" "$p" "$r" \
      "${targets[$c]}" "$(verdict "$r" "${targets[$c]}")"
  done
}

# The page in the running saver on Xvfb, at each screen size (a card taller
# than the screen is shrunk to fit, once a page): callgrind's count of the
# page timer's handler and the paint after it (a page every 500 ms, median of
# 3 runs), and the CPU time a page costs, from the saver's CPU with a page
# every 250 ms less its CPU with no page (median of 5 interleaved pairs of
# 20 s).
if step livepage; then
  for screen in $screens; do
    echo
    echo "== $screen: one page in the running saver =="
    live_file=$(mktemp -p "$out")
    # Seeds 1 to 3: the same figures in the same order each time the step runs.
    for seed in 1 2 3; do
      /usr/bin/python3 "$measure" --screen "$screen" --env DIRADEV_RANDOM_SEED=$seed \
        livepages 20 "$exe" /s >>"$live_file"
    done
    live=$(col 1 <"$live_file" | median)
    r=$(ratio "$live" "$jpeg")
    printf '  %-50s %12s  ratio %s <= 1 %s\n' "page, live, instructions (median of 3)" "$live" "$r" "$(below "$r")"
    page_file=$(mktemp -p "$out")
    for _ in 1 2 3 4 5; do
      busy=$(/usr/bin/python3 "$measure" --screen "$screen" --env DIRADEV_PAGE_INTERVAL_MS=250 cpu 20 "$exe" /s | col 1)
      idle=$(/usr/bin/python3 "$measure" --screen "$screen" cpu 20 "$exe" --page-seconds 120 /s | col 1)
      # Percent of a core over 20 s at four pages a second: 80 pages.
      awk -v b="$busy" -v i="$idle" 'BEGIN { printf "%.3f\n", (b - i) / 100 * 20 / 80 * 1000 }' >>"$page_file"
    done
    printf '  %-50s %12s\n' "page, live, CPU ms (min/median of 5)" "$(stats <"$page_file")"
  done
  "$build/bench/CardPage_bench" --benchmark_filter=BM_DecodeCardBackground --benchmark_min_time=0.5 \
    2>/dev/null | awk '/^BM_/ {printf "  %-50s %12s %s\n", "background decode, wall time", $2, $3}'
fi

for screen in $screens; do
  step first || break
  echo
  echo "== $screen: start to first card, against a Qt program showing one window =="
  saver_args=(--screen "$screen" first "$exe" /s)
  peer_args=(--screen "$screen" first "$peer")
  against_peer "/s on Xvfb" 1.3 1.5 1.3 saver_args peer_args
done
# The render tool against a Qt program that draws one line of text into an
# image and writes a PNG (it pays for fontconfig too), both under the same
# Qt platform: offscreen (how the tool runs by default) and on Xvfb.
for platform in offscreen xcb; do
  step render || break
  render_args=(exit "$platform" "$tool" render D001 card.png)
  text_args=(exit "$platform" "$peer" --png text.png)
  against_peer "render tool ($platform)" 1.5 1.5 1.5 render_args text_args
done

for screen in $screens; do
  step cpu || break
  echo
  echo "== $screen: the running saver against the bare Xlib loop, same run =="
  own_file=$(mktemp -p "$out") floor_file=$(mktemp -p "$out")
  for ((i = 0; i < ${DIRADEV_BENCH_CPU_RUNS:-5}; i++)); do
    /usr/bin/python3 "$measure" --screen "$screen" cpu "${DIRADEV_BENCH_CPU_SECONDS:-60}" "$exe" /s >>"$own_file"
    /usr/bin/python3 "$measure" --screen "$screen" cpu "${DIRADEV_BENCH_CPU_SECONDS:-60}" \
      "$DIRADEV_BENCH_BIN/bare_loop" >>"$floor_file"
  done
  o=$(col 1 <"$own_file" | stats) f=$(col 1 <"$floor_file" | stats)
  os=$(col 2 <"$own_file" | stats) fs=$(col 2 <"$floor_file" | stats)
  r=$(ratio "${o#*/}" "${f#*/}")
  printf '  %-40s %16s %16s  ratio %s <= 1.25 %s\n' "CPU, % of a core (min/median)" "$o" "floor $f" \
    "$r" "$(verdict "$r" 1.25)"
  d=$(awk -v a="${os#*/}" -v b="${fs#*/}" 'BEGIN { printf "%.2f", a - b }')
  printf '  %-40s %16s %16s  +%s points <= 0.1 %s\n' "X server's CPU, %" "$os" "floor $fs" "$d" \
    "$(awk -v d="$d" 'BEGIN { print (d <= 0.1) ? "met" : "NOT met" }')"
done

for screen in $screens; do
  step memory || break
  echo
  echo "== $screen: resident memory after 5 and after 60 pages (500 ms pages), 5 runs =="
  grow_file=$(mktemp -p "$out")
  for seed in 1 2 3 4 5; do
    read -r p5 p60 < <(/usr/bin/python3 "$measure" --screen "$screen" \
      --env DIRADEV_RANDOM_SEED=$seed pages 500 "$exe" /s)
    awk -v a="$p60" -v b="$p5" 'BEGIN { printf "%.2f\n", 100 * (a - b) / b }' >>"$grow_file"
  done
  r=$(median <"$grow_file")
  printf '%-40s %10s %10s %8s\n' "  growth, % (min/median)" "$(stats <"$grow_file")" "<= 2" "$(verdict "$r" 2)"
done
