#!/bin/sh
# The manual page must format without a single warning.
#   man_page_test.sh PAGE
set -eu
if ! command -v man >/dev/null 2>&1; then
  echo "man is not installed; nothing to check"
  exit 0
fi
warnings=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
echo "manual page formats cleanly"
