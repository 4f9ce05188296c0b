#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built: exactly the files
# expected, with their modes, runtime dependencies only, the programs finding
# the imaging module where the package puts it, and lintian,
# desktop-file-validate and appstreamcli content with what it holds.
#
# usage: tests/package/check_package.sh [PACKAGE.deb]
# (by default the quillory_*.deb in the repository's root). Prints one line
# per failed check and ends with "package: N failed"; exit status 1 if any.
set -euo pipefail
cd "$(dirname "$0")/../.."
package=${1:-$(ls quillory_*.deb 2>/dev/null | head -n 1)}
if [[ -z $package || ! -f $package ]]; then
  echo "package: no quillory_*.deb here; scripts/package.sh builds it" >&2
  exit 1
fi
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Lintian's remark that it runs as root says nothing about the package.
without_root_remark() { grep -v 'running with root privileges' || true; }

# Every file the package must hold, and its mode; nothing else may be there.
EXPECTED="\
-rwxr-xr-x ./usr/bin/quillory
-rwxr-xr-x ./usr/bin/quillory-palette
-rwxr-xr-x ./usr/bin/quillory-render
-rw-r--r-- ./usr/lib/$multiarch/quillory/libquillory_imaging.so
-rw-r--r-- ./usr/share/applications/quillory.desktop
-rw-r--r-- ./usr/share/doc/quillory/changelog.gz
-rw-r--r-- ./usr/share/doc/quillory/copyright
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/quillory.svg
-rw-r--r-- ./usr/share/man/man1/quillory-palette.1.gz
-rw-r--r-- ./usr/share/man/man1/quillory-render.1.gz
-rw-r--r-- ./usr/share/man/man1/quillory.1.gz
-rw-r--r-- ./usr/share/metainfo/example.quillory.Quillory.metainfo.xml"

contents=$(dpkg-deb -c "$package")
held=$(awk '$1 !~ /^d/ { print $1, $6 }' <<<"$contents" | sort)
if [[ $held != "$(sort <<<"$EXPECTED")" ]]; then
  fail "contents differ from the expected files (< expected, > held):"
  diff <(sort <<<"$EXPECTED") <(echo "$held") | grep '^[<>]' || true
fi
if awk '{ print $2 }' <<<"$contents" | grep -qv '^root/root$'; then
  fail "a file not owned by root/root"
fi

depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libvips42 libjpeg62-turbo liblcms2-2; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
if grep -qE -- '-dev( |,|$)' <<<"$depends"; then
  fail "Depends names a development package: $depends"
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
# The programs find the module at ../lib/<multiarch>/quillory from their own
# folder: a PNG's palette, which only the module decodes, from the unpacked tree.
palette=$("$unpacked/usr/bin/quillory-palette" docs/dot_art.png 2>&1) ||
  fail "quillory-palette from the package decodes no PNG: $palette"

desktop-file-validate "$unpacked/usr/share/applications/quillory.desktop" ||
  fail "desktop-file-validate"
metainfo=$unpacked/usr/share/metainfo/example.quillory.Quillory.metainfo.xml
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli validate: $validation"
# lintian's pedantic tags too: none are expected, so any warning or error fails.
if ! lintian_output=$(lintian --pedantic --fail-on error,warning "$package" 2>&1); then
  fail "lintian: $(without_root_remark <<<"$lintian_output")"
else
  without_root_remark <<<"$lintian_output"
fi

echo "package: $failures failed"
((failures == 0))
