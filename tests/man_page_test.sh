#!/bin/sh
# The manual page must format without a single warning, with man (groff) at
# terminal widths of 60, 80 and 100 columns (its tables among them) and with
# mandoc's lint. A formatter that is not installed is left out and named;
# with neither, the test is reported as skipped (exit status 77), not as
# passed.
#   man_page_test.sh PAGE
set -eu
checked=
if command -v man >/dev/null 2>&1; then
  for width in 60 80 100; do
    warnings=$(MANWIDTH=$width man --warnings -l "$1" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      echo "man at $width columns: $warnings"
      exit 1
    fi
  done
  checked="man"
else
  echo "man is not installed: left out"
fi
if command -v mandoc >/dev/null 2>&1; then
  warnings=$(mandoc -T lint -W warning "$1" 2>&1 || true)
  if [ -n "$warnings" ]; then
    echo "$warnings"
    exit 1
  fi
  checked="$checked${checked:+ and }mandoc"
else
  echo "mandoc is not installed: left out"
fi
if [ -z "$checked" ]; then
  echo "skipped"
  exit 77
fi
echo "manual page formats cleanly with $checked"
