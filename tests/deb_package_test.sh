#!/bin/sh
# Builds the Debian package from a release build and checks its metadata, its
# files (binary, compressed manual page, copyright with the licence of
# LICENSE, changelog, README, the JSON schemas, the sample configuration with its
# expected report, bash completion) and the hardening of the binary. The
# packaged plux must write the packaged sample's report. lintian is run on it
# by .ci/run.
#   deb_package_test.sh BUILD_DIR SOURCE_DIR
set -eu
source=$(realpath "$2")
cd "$1"
cpack -G DEB >/dev/null
deb=$(ls plux_*_*.deb)
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
for field in "Package: plux" "Section: utils" "Depends: libc6" "Description: report of"; do
  echo "$info" | grep -q "$field" || { echo "missing in control: $field"; exit 1; }
done
echo "$info" | grep -q "Maintainer: .*@localhost" && { echo "Maintainer on localhost"; exit 1; }
# The description names every export format.
for format in binkd "CrashMail II" AREAS.BBS fidoconfig; do
  echo "$info" | grep -q "$format" || { echo "the description does not name $format"; exit 1; }
done
doc=usr/share/doc/plux
for file in usr/bin/plux usr/share/man/man1/plux.1.gz $doc/copyright $doc/changelog.gz \
            $doc/README.md $doc/plux-configuration.schema.json $doc/plux-check.schema.json \
            $doc/examples/sample/corvane.dat \
            $doc/examples/sample/echos.dat $doc/examples/sample/links.dat \
            $doc/examples/sample/forward.dat $doc/examples/sample/MWORK/MCONF.DAT \
            $doc/examples/sample-report.txt $doc/examples/sample-check.txt \
            $doc/examples/sample.json $doc/examples/sample-binkd.cfg \
            $doc/examples/sample-crashmail.prefs $doc/examples/sample-areas.bbs \
            $doc/examples/sample-fidoconfig usr/share/bash-completion/completions/plux; do
  echo "$contents" | grep -q "\./$file\$" || { echo "no $file in $deb"; exit 1; }
done
# The binary as packaged: stripped, with read-only relocations bound at start.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
file "$unpacked/usr/bin/plux" | grep -q ", stripped" || { echo "plux is not stripped"; exit 1; }
readelf -d "$unpacked/usr/bin/plux" | grep -q "BIND_NOW" || { echo "plux lacks -z now"; exit 1; }
readelf -l "$unpacked/usr/bin/plux" | grep -q "GNU_RELRO" || { echo "plux lacks -z relro"; exit 1; }
gzip -t "$unpacked/usr/share/man/man1/plux.1.gz" "$unpacked/$doc/changelog.gz"
# The copyright's licence paragraph is the text of LICENSE after its title
# and copyright line, indented, with "." for a blank line.
licence_line=$(grep -n '^License: Expat$' "$unpacked/$doc/copyright" | tail -1 | cut -d: -f1)
tail -n +$((licence_line + 1)) "$unpacked/$doc/copyright" | sed 's/^ //; s/^\.$//' \
  > "$unpacked/licence"
sed -n '5,$p' "$source/LICENSE" | cmp - "$unpacked/licence" ||
  { echo "the licence in copyright is not the one of LICENSE"; exit 1; }
bash -n "$unpacked/usr/share/bash-completion/completions/plux"
# The changelog is the source's (tests/changelog_test.sh checks what it
# says); the description names the two other outputs.
gzip -dc "$unpacked/$doc/changelog.gz" | cmp - "$source/doc/changelog"
for option in --json --check; do
  echo "$info" | grep -q -e "$option" || { echo "the description does not mention $option"; exit 1; }
done
# The packaged sample gives the packaged report.
(cd "$unpacked/$doc/examples/sample" && "$unpacked/usr/bin/plux" -q "$unpacked/report.txt")
cmp "$unpacked/REPORT.TXT" "$unpacked/$doc/examples/sample-report.txt"
echo "$deb holds plux, its manual page, copyright, changelog, schemas, sample and completion"
