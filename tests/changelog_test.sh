#!/bin/sh
# The package's changelog names every long option that `plux --help` shows,
# so that an option does not land unannounced.
#   changelog_test.sh PLUX CHANGELOG
set -eu
options=$("$1" --help | grep -o -e '--[a-z0-9][a-z0-9-]*' | sort -u)
[ -n "$options" ] || { echo "no long option in plux --help"; exit 1; }
missing=
for option in $options; do
  grep -q -e "$option" "$2" || missing="$missing $option"
done
if [ -n "$missing" ]; then
  echo "$2 does not mention:$missing"
  exit 1
fi
echo "the changelog mentions every long option:" $options
