#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on the seeds it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
bash scripts/build.sh fuzz
shopt -s nullglob
targets=(build/fuzz/fuzz/*_fuzz)
status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  VEYL_FUZZ_WRITE_SEEDS="$corpus" "$target" >/dev/null 2>&1 || true
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=0 \
       >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "build/fuzz/$name.log"; status=1
  fi
done
exit $status
