#!/bin/sh
# No include points upward: each folder of src/ includes only its own headers
# and those of the layers below it. config and console stand side by side:
# neither includes the other. rules, what the check and the exports both hold
# to, stands above config and below the renderers.
#   layering_test.sh SOURCE_DIR
set -eu
cd "$1/src"
rank() {
  case "$1" in
    platform) echo 0 ;;
    config | console) echo 1 ;;
    rules) echo 2 ;;
    report | check | json | export) echo 3 ;;
    app) echo 4 ;;
    *) echo unknown ;;
  esac
}
status=0
for file in */*.h */*.cc; do
  layer=${file%%/*}
  own=$(rank "$layer")
  for included in $(sed -n 's|^#include "\([a-z_]*\)/.*"|\1|p' "$file"); do
    [ "$included" = "$layer" ] && continue
    other=$(rank "$included")
    # The JSON document may show what the check found; otherwise renderers stand
    # side by side and do not include one another.
    if [ "$layer" = json ] && [ "$included" = check ]; then continue; fi
    if [ "$other" = unknown ] || [ "$own" = unknown ] || [ "$other" -ge "$own" ]; then
      echo "$file includes from $included/, which is not below $layer/"
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "every include points downward"
exit "$status"
