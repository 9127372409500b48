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
# Upward includes that the code still has are listed below, one folder pair each, with what holds
# them; an upward include of any other pair fails, and so does a listed pair that has become clean
# (take it out of the list, so that it stays clean).
set -euo pipefail
cd "$(dirname "$0")/../src"

layers="platform base data render ui world,effect,environment scene field,navigation frame"

known=(
  # the login and selection scenes start the application's loaders and web requests
  "scene frame"
  # characters and objects read the current scene and report to the in-game scene and its route
  # navigator
  "world scene" "effect scene" "environment scene" "world field" "world navigation"
  # effects and terrain take the shared camera and the own character's record from the scene
  # manager (frame/object_manager.h); the in-game scene and the navigator also use the input
  # translator, the skill sets and the application
  "world frame" "effect frame" "environment frame"
  "field frame" "navigation frame"
)

grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' --include='*.h' --include='*.cpp' --include='*.c' . |
  awk -v layers="$layers" -v known="$(printf '%s\n' "${known[@]}")" '
    BEGIN {
      n = split(layers, order, " ")
      for (i = 1; i <= n; i++) {
        m = split(order[i], names, ",")
        for (j = 1; j <= m; j++) level[names[j]] = i
      }
      k = split(known, pairs, "\n")
      for (i = 1; i <= k; i++) if (pairs[i] != "") allowed[pairs[i]] = 1
    }
    {
      file = $0; sub(/:.*/, "", file); sub(/^\.\//, "", file)
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
      from = file; sub(/\/.*/, "", from)
      to = target; sub(/\/.*/, "", to)
      if (!(from in level) || !(to in level) || level[to] <= level[from]) next
      pair = from " " to
      seen[pair] = 1
      if (!(pair in allowed)) {
        printf "layer broken: %s includes %s (%s may not include %s)\n", file, target, from, to
        bad = 1
      }
    }
    END {
      for (pair in allowed) if (!(pair in seen)) {
        printf "layer pair now clean, take it out of the known list in scripts/check-layers.sh: %s\n", pair
        bad = 1
      }
      if (!bad) print "layers: every include goes down the order or is a known upward pair"
      exit bad
    }'
