#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Conolux need,
# skipping those already present. Run as root on Debian 12.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake make pkgconf
  # locale sources, so the tests can build a comma-decimal locale of their own
  locales
  # calculator tests and benchmarks
  libgtest-dev libbenchmark-dev
  # the window
  qt6-base-dev libgl-dev fonts-liberation
  # the window's fonts: a condensed sans for its labels and boxes, a fixed-pitch one for the notes
  fonts-dejavu-core fonts-dejavu-extra
  # driving the real window in tests: a virtual display, key presses, screenshots
  xvfb xauth x11-utils xdotool imagemagick xclip
  # checking the reference documents: text and fonts of the PDF files
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages: ${missing[*]}; run this as root (or with sudo) to install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
