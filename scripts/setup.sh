#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillory need.
# Installs only what is missing and runs `apt-get update` only when something is.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libqt6svg6 qt6-translations-l10n
  libvips-dev libjpeg62-turbo-dev liblcms2-dev
  libgtest-dev libbenchmark-dev
  ghostscript librsvg2-bin xvfb xauth
  clang clang-format libclang-rt-14-dev
  python3-pil python3-numpy python3-tk python3-xlib libjpeg-turbo-progs hyperfine
  python3-pyatspi at-spi2-core dbus-daemon xdotool imagemagick poppler-utils
  fonts-lato fonts-urw-base35
)

# One question to dpkg for all of them: installed ones are listed as such.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }') || true
missing=()
for package in "${PACKAGES[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
