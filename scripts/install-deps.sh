#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config python3 lld
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  portaudio19-dev libfluidsynth-dev timgm6mb-soundfont
  jackd2 libjack-jackd2-dev
  libasound2-dev libx11-dev libxtst-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core ccache
  openbox x11-utils x11-xserver-utils xdotool libsm-dev libice-dev
  ffmpeg unrtf midicsv time
  poppler-utils
  clang libclang-rt-14-dev
  libssl-dev unzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
