#!/usr/bin/env bash
# Builds the screen saver and starts its full-screen run on the current display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target diradev diradev-tool

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set): built build/saver/diradev but cannot show it." >&2
  echo "Run it from a desktop session, or under Xvfb: xvfb-run -s '-screen 0 1280x1024x24' build/saver/diradev /s" >&2
  exit 1
fi
exec build/saver/diradev /s
