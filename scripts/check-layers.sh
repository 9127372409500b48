#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder above it in the layer order. The order,
# bottom first (folders on one line form one layer and may include each other):
#   platform
#   base
#   data
#   render
#   ui
#   world effect environment
#   scene
#   field navigation
#   frame
# The library targets of src/CMakeLists.txt follow the same order, and their layer checks fail on a
# call into a layer above; this script catches the include that would lead to one.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers="platform base data render ui world,effect,environment scene field,navigation frame"

grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' --include='*.h' --include='*.cpp' --include='*.c' . |
  awk -v layers="$layers" '
    BEGIN {
      n = split(layers, order, " ")
      for (i = 1; i <= n; i++) {
        m = split(order[i], names, ",")
        for (j = 1; j <= m; j++) level[names[j]] = i
      }
    }
    {
      file = $0; sub(/:.*/, "", file); sub(/^\.\//, "", file)
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = file; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      if (!(from in level) || !(to in level) || level[to] <= level[from]) next
      printf "layer broken: %s includes %s (%s may not include %s)\n", file, target, from, to
      bad = 1
    }
    END {
      if (!bad) print "layers: every include goes down the order"
      exit bad
    }'
