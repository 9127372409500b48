#!/usr/bin/env bash
# Fails on source files that clang-format would change or whose names are not lowercase.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c')
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  base=${f##*/}
  if [[ "$base" =~ [A-Z] ]]; then echo "file name not lowercase: $f"; status=1; fi
done
if [ ${#files[@]} -gt 0 ]; then
  existing=()
  for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
  report=$(mktemp)
  trap 'rm -f "$report"' EXIT
  if ! clang-format --dry-run --Werror "${existing[@]}" 2>"$report"; then
    grep -E '^[^ ].*: (error|warning):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "run: bash scripts/format.sh"
    status=1
  fi
fi
exit $status
