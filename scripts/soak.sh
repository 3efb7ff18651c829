#!/usr/bin/env bash
# Soak test of the running saver: `diradev /s` on an X server of its own
# (Xvfb) with the page interval shortened, for a long run. Checks that the
# process stays up, that its resident memory stays flat once warm, and that
# no X error is printed; prints the CPU time it used.
#
#   scripts/soak.sh [DIRADEV]     (default build/saver/diradev)
#
# Memory grows while the picture cache fills (each figure's picture is
# decoded once and kept), so the baseline is taken once every figure has
# most likely been shown: by default half-way through the run, which at the
# default interval is some 3 000 pages for the 256 figures.
#
# Settings (environment):
#   DIRADEV_SOAK_SECONDS       length of the run (default 600)
#   DIRADEV_PAGE_INTERVAL_MS   page interval of the run (default 100, the
#                              shortest the saver takes; its own is 10000)
#   DIRADEV_SOAK_WARMUP        seconds before the memory baseline (default
#                              half the run)
#   DIRADEV_SOAK_GROWTH_PCT    allowed growth over the baseline (default 2)
# Exit status 0 when every check holds, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/saver/diradev}
seconds=${DIRADEV_SOAK_SECONDS:-600}
warmup=${DIRADEV_SOAK_WARMUP:-$((seconds / 2))}
growth=${DIRADEV_SOAK_GROWTH_PCT:-2}
export DIRADEV_PAGE_INTERVAL_MS=${DIRADEV_PAGE_INTERVAL_MS:-100}

[[ -x $exe ]] || { echo "soak: no saver at $exe (build it first)" >&2; exit 2; }
exe=$(realpath "$exe")
command -v Xvfb >/dev/null || { echo "soak: Xvfb is not installed" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
saver_pid=""
cleanup() {
  [[ -n $saver_pid ]] && kill "$saver_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of our own: the first free one from 140 on.
display=140
while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
  display=$((display + 1))
done
# -noreset: without it the server resets when its last client goes, and a
# client that came and went before the saver (a readiness probe, a window
# manager that quits) would leave the saver to meet a server in mid-reset.
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  sleep 0.1
done
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

# The saver runs in a scratch folder, so that no brconfig.xml or brpics/
# of the caller's is read.
# Its runtime folder too, so that the single-instance lock of a saver running
# elsewhere does not turn it away.
chmod 700 "$work"
(cd "$work" && XDG_RUNTIME_DIR=$work exec "$exe" /s) >"$work/saver.out" 2>"$work/saver.err" &
saver_pid=$!

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$saver_pid/status" 2>/dev/null; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$saver_pid/stat" 2>/dev/null; }

baseline=""
peak=0
alive=1
start=$(date +%s)
printf '%8s %10s\n' "seconds" "rss_kb"
while :; do
  now=$(($(date +%s) - start))
  if ! kill -0 "$saver_pid" 2>/dev/null; then
    alive=0
    break
  fi
  rss=$(rss_kb)
  if [[ -n $rss ]]; then
    ((rss > peak)) && peak=$rss
    [[ -z $baseline && $now -ge $warmup ]] && baseline=$rss
    ((now % 30 == 0)) && printf '%8d %10d\n' "$now" "$rss"
  fi
  ((now >= seconds)) && break
  sleep 1
done

status=0
if ((alive)); then
  final=$(rss_kb)
  ticks=$(cpu_ticks)
  hz=$(getconf CLK_TCK)
  cpu_pct=$(awk -v t="$ticks" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
  kill "$saver_pid" 2>/dev/null || true
  wait "$saver_pid" 2>/dev/null || true
  saver_pid=""
else
  wait "$saver_pid" && code=0 || code=$?
  saver_pid=""
  echo "soak: the saver ended after $now s (status $code)"
  status=1
fi

pages=$((seconds * 1000 / DIRADEV_PAGE_INTERVAL_MS))
echo
printf '%-36s %s\n' "run" "$seconds s, page interval ${DIRADEV_PAGE_INTERVAL_MS} ms (~$pages pages)"
printf '%-36s %s\n' "process stayed up" "$([[ $alive == 1 ]] && echo yes || echo NO)"
if ((alive)); then
  limit=$(awk -v b="$baseline" -v g="$growth" 'BEGIN { printf "%d", b * (1 + g / 100) }')
  printf '%-36s %s\n' "rss after ${warmup} s (baseline)" "$baseline kB"
  printf '%-36s %s\n' "rss at the end" "$final kB (limit $limit kB)"
  printf '%-36s %s\n' "peak rss" "$peak kB"
  printf '%-36s %s\n' "cpu time" "$cpu_pct % of one core"
  if ((final > limit)); then
    echo "soak: memory grew beyond ${growth}% of the baseline"
    status=1
  fi
fi
if grep -Eiq 'X Error|BadWindow|BadDrawable|BadMatch|BadAccess|BadValue|BadAlloc' "$work/saver.err"; then
  echo "soak: X errors on the saver's output:"
  grep -Ei 'X Error|Bad[A-Z][a-z]+' "$work/saver.err" | head -20
  status=1
else
  printf '%-36s %s\n' "X errors" "none"
fi
if [[ -s $work/saver.err ]]; then
  echo "-- saver's standard error (first lines) --"
  head -20 "$work/saver.err"
fi
exit $status
