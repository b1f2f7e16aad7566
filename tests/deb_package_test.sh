#!/bin/sh
# Builds the Debian package from a release build and checks its metadata and
# that it holds the binary and the manual page.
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
echo "$contents" | grep -q "./usr/bin/plux$" || { echo "no binary in $deb"; exit 1; }
echo "$contents" | grep -q "./usr/share/man/man1/plux.1$" || { echo "no manual page in $deb"; exit 1; }
echo "$deb holds plux and its manual page"
