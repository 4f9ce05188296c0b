#!/usr/bin/env bash
# Builds the Debian package quillory_VERSION_ARCH.deb into the repository's
# root, from a build for /usr in build-package/ optimised as the tested and
# benchmarked one is (RelWithDebInfo: -O2, as Debian builds; the symbols are
# stripped from the package).
#
# CPack's DEB generator makes it, not debhelper: the install rules already say
# where every file goes, so the package needs no debian/ source tree kept in
# step with them, only packaging/CMakeLists.txt (its description and
# dependencies). dpkg-shlibdeps still works out the dependencies from the
# libraries the binaries link, as debhelper would, and the compiler gets
# Debian's hardening flags from dpkg-buildflags.
#
# Install it with `sudo apt install ./quillory_*.deb`; tests/package/check_package.sh
# checks what it holds.
# Like the other commands it runs as the person who typed it, root only to
# install what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/person.sh
scripts/setup.sh package
continue_as_person scripts/package.sh "$@"
build_dir=build-package

# The changelog's date, and so the package's bytes, follow the last commit.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi

# Debian's flags, with every hardening feature (bindnow too). No run path:
# the programs link no shared library of the project's own, and find the
# module by their own location.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_RPATH=ON \
  -DBUILD_TESTING=OFF -DQUILLORY_BENCHMARKS=OFF -DQUILLORY_FUZZ=OFF -DQUILLORY_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build_dir"

rm -rf "$build_dir/packages"
(cd "$build_dir" && cpack -G DEB -B packages >/dev/null)
rm -f quillory_*.deb
cp "$build_dir"/packages/quillory_*.deb .
ls quillory_*.deb
