#!/bin/sh
# Installs the build into a temporary prefix and runs the installed plux on
# the installed sample configuration; the report must be the expected one.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
test -x "$work/prefix/bin/plux"
test -f "$work/prefix/share/man/man1/plux.1.gz"
test -f "$work/prefix/share/doc/plux/copyright"
test -f "$work/prefix/share/doc/plux/plux-configuration.schema.json"
test -f "$work/prefix/share/doc/plux/plux-check.schema.json"
test -f "$work/prefix/share/bash-completion/completions/plux"

cp -R "$work/prefix/share/doc/plux/examples/sample" "$work/sample"
(cd "$work/sample" && "$work/prefix/bin/plux" "$work/report.txt" >/dev/null)
# The command line is upper-cased; the existing directory is found regardless.
cmp "$work/REPORT.TXT" "$source/examples/sample-report.txt"
echo "installed plux reproduces the sample report"
