#!/usr/bin/env bash
# Instructions of the parse alone, XML tree against pugixml, counted by
# callgrind with collection switched on only inside the two parse functions
# of bench/xml_bench.cpp (document generation and freeing are not counted).
#
#   bench/xml_callgrind.sh [BUILD_DIR] [SCALE] [TIMES]
#
# SCALE is 1..100 copies of the synthetic document (default 1), or the name
# of a file to parse instead. BUILD_DIR is a build configured with
# -DDIRADEV_BENCH=ON (default build-bench, configured and built here if
# missing). TIMES parses are counted and averaged (default 5).
set -euo pipefail
scale=${2:-1}
[[ -f $scale ]] && scale=$(realpath "$scale")
cd "$(dirname "$0")/.."
build=${1:-build-bench}
times=${3:-5}

if [[ ! -x $build/bench/xml_bench ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDIRADEV_BENCH=ON \
    -DDIRADEV_GUI=OFF -DDIRADEV_TESTS=OFF >/dev/null
  cmake --build "$build" -j4 --target xml_bench >/dev/null
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# callgrind counts each turn of a rep-prefixed string instruction as one
# instruction, and glibc fills and copies large blocks with them, so a 1.4 MB
# fill would count 1.4 M. These tunables make glibc use its vector loops
# instead, whose count is what a processor runs.
callgrind=(env GLIBC_TUNABLES=glibc.cpu.x86_rep_stosb_threshold=1099511627776:glibc.cpu.x86_rep_movsb_threshold=1099511627776 valgrind --tool=callgrind)

count() { # side -> instructions per parse
  local side=$1 fn=xml_bench_parse_$1
  "${callgrind[@]}" --toggle-collect="$fn" --callgrind-out-file="$out/$side.cg" \
    "$build/bench/xml_bench" --parse "$side" "$scale" "$times" >"$out/$side.txt" 2>"$out/$side.log"
  local total
  total=$(awk '/^(summary|totals):/ {print $2; exit}' "$out/$side.cg")
  echo $((total / times))
}

tav=$(count tav)
pugi=$(count pugi)
head -1 "$out/tav.txt"
printf '%-28s %14s\n' "side" "instructions/parse"
printf '%-28s %14d\n' "TtavXMLTree::CreateFromText" "$tav"
printf '%-28s %14d\n' "pugixml load_buffer" "$pugi"
awk -v a="$tav" -v b="$pugi" 'BEGIN { printf "ratio tree/pugixml: %.2f\n", a / b }'
