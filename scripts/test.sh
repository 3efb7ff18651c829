#!/usr/bin/env bash
# Builds and runs every test: the normal build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets for a
# bounded time each. Installs the Debian packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh

jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1

echo "== build and test (RelWithDebInfo) =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --timeout 900

# The leak suppressions where every user can read them: some tests run the
# saver as an unprivileged user, and the clone may lie in a folder only its
# owner can enter.
lsan_supp=$(mktemp /tmp/diradev-lsan.XXXXXX)
trap 'rm -f "$lsan_supp"' EXIT
cp tests/lsan.supp "$lsan_supp"
chmod 644 "$lsan_supp"

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDIRADEV_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$lsan_supp:print_suppressions=0 \
  ctest --test-dir build-asan -j"$jobs" --timeout 1800

echo "== fuzz targets (clang, libFuzzer) =="
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDIRADEV_SANITIZE=ON -DDIRADEV_FUZZ=ON -DDIRADEV_GUI=OFF -DDIRADEV_TESTS=OFF \
  -DDIRADEV_FUZZ_SECONDS="${DIRADEV_FUZZ_SECONDS:-30}"
cmake --build build-fuzz -j"$jobs"
LSAN_OPTIONS=suppressions=$lsan_supp:print_suppressions=0 \
  ctest --test-dir build-fuzz -j"$jobs"
