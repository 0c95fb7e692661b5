#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-charts-dev qt6-multimedia-dev libqt6opengl6-dev
  libxkbcommon-dev libgl1-mesa-dev
  libcurl4-openssl-dev libpcre2-dev nlohmann-json3-dev rapidjson-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick fonts-wqy-microhei unicode-data
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libxcb1-dev libx11-dev xdotool openbox
  g++-mingw-w64-x86-64-posix wine wine64
  python3 openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
