#!/usr/bin/env bash
# Formats every tracked or new source file in place.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' | while read -r f; do
  [ -f "$f" ] && echo "$f"
done | xargs -r clang-format -i
