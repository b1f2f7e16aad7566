#!/bin/sh
# Builds the Debian package from a release build and checks its metadata, its
# files (binary, compressed manual page, copyright, changelog, README) and the
# hardening of the binary. lintian is run on it by .ci/run.
#   deb_package_test.sh BUILD_DIR
set -eu
cd "$1"
cpack -G DEB >/dev/null
deb=$(ls plux_*_*.deb)
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
for field in "Package: plux" "Section: utils" "Depends: libc6" "Description: report of"; do
  echo "$info" | grep -q "$field" || { echo "missing in control: $field"; exit 1; }
done
echo "$info" | grep -q "Maintainer: .*@localhost" && { echo "Maintainer on localhost"; exit 1; }
for file in usr/bin/plux usr/share/man/man1/plux.1.gz usr/share/doc/plux/copyright \
            usr/share/doc/plux/changelog.gz usr/share/doc/plux/README.md; do
  echo "$contents" | grep -q "\./$file\$" || { echo "no $file in $deb"; exit 1; }
done
# The binary as packaged: stripped, with read-only relocations bound at start.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
file "$unpacked/usr/bin/plux" | grep -q ", stripped" || { echo "plux is not stripped"; exit 1; }
readelf -d "$unpacked/usr/bin/plux" | grep -q "BIND_NOW" || { echo "plux lacks -z now"; exit 1; }
readelf -l "$unpacked/usr/bin/plux" | grep -q "GNU_RELRO" || { echo "plux lacks -z relro"; exit 1; }
gzip -t "$unpacked/usr/share/man/man1/plux.1.gz" "$unpacked/usr/share/doc/plux/changelog.gz"
echo "$deb holds plux, its manual page, copyright and changelog"
