#!/bin/sh
# The manual page must format without a single warning. Without man the
# test is reported as skipped (exit status 77), not as passed.
#   man_page_test.sh PAGE
set -eu
if ! command -v man >/dev/null 2>&1; then
  echo "man is not installed: skipped"
  exit 77
fi
warnings=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
echo "manual page formats cleanly"
