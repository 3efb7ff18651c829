#!/usr/bin/env bash
# Builds the Debian package of the screen saver from the build folder:
# build/package/diradev_VERSION_ARCH.deb, installing under /usr. Install it
# with `sudo apt install ./build/package/diradev_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target diradev diradev-tool
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package
rm -rf build/package/_CPack_Packages
ls build/package/*.deb
