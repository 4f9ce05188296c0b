#!/usr/bin/env bash
# Installs the Debian packages Quillory needs: `scripts/setup.sh run` those
# that building and running the program need, `scripts/setup.sh package` also
# those that make its Debian package, `scripts/setup.sh test` (the default)
# also those of the tests and benchmarks. Installs only
# what is missing, runs `apt-get update` only when something is, and works as
# root or as an ordinary user, who is asked for root's rights through sudo.
set -euo pipefail

# Building and running the program.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libqt6svg6 qt6-translations-l10n
  libvips-dev libjpeg62-turbo-dev liblcms2-dev libfontconfig-dev
  fonts-lato
)
# Testing, benchmarking and packaging it.
TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev
  ghostscript librsvg2-bin xvfb xauth
  clang clang-format libclang-rt-14-dev
  python3-pil python3-numpy python3-tk python3-xlib libjpeg-turbo-progs hyperfine
  python3-pyatspi at-spi2-core dbus-daemon xdotool imagemagick poppler-utils
  fonts-urw-base35
  lintian desktop-file-utils appstream
)
# Making the Debian package: dpkg-shlibdeps and dpkg-buildflags.
PACKAGE_PACKAGES=(dpkg-dev)

case "${1:-test}" in
  run) packages=("${RUN_PACKAGES[@]}") ;;
  package) packages=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
  test) packages=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: scripts/setup.sh [run|package|test]" >&2
    exit 2
    ;;
esac

# One question to dpkg for all of them: installed ones are listed as such.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { sub(/:.*/, "", $1); print $1 }') || true
missing=()
for package in "${packages[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=()
if ((EUID != 0)); then
  if ! command -v sudo >/dev/null; then
    echo "Installing ${missing[*]} needs root's rights: run this as root, or install sudo." >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
