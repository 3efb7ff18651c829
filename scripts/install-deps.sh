#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git dpkg-dev desktop-file-utils libxml2-utils
  lintian
  clang libclang-rt-14-dev llvm clang-format
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libicu-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev nlohmann-json3-dev
  qt6-base-dev libgl-dev libx11-dev libxtst-dev libxext-dev libxdamage-dev
  fonts-liberation fonts-dejavu-core fontconfig
  xvfb xauth x11-utils x11-xserver-utils xserver-xorg-video-dummy xdotool imagemagick
  xscreensaver mate-screensaver dbus-daemon
  qt6-wayland sway swayidle grim wtype libwayland-dev weston
  python3 python3-pil
  locales
  libpugixml-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests also run under a Turkish and a German locale (tests/InLocale.sh).
for loc in tr_TR de_DE; do
  if ! locale -a 2>/dev/null | grep -qix "${loc}.utf8"; then
    "${sudo_cmd[@]}" localedef -i "$loc" -f UTF-8 "${loc}.UTF-8"
  fi
done
