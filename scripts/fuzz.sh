#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on the seeds it writes,
# as many at a time as the machine has processors (VEYL_FUZZ_JOBS overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
jobs="${VEYL_FUZZ_JOBS:-$(nproc)}"
bash scripts/build.sh fuzz veyl_fuzz_targets
shopt -s nullglob
targets=(build/fuzz/fuzz/*_fuzz)

run_target() {
  local target=$1 seconds=$2
  local name corpus
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  VEYL_FUZZ_WRITE_SEEDS="$corpus" "$target" >/dev/null 2>&1 || true
  if "$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=0 \
       >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name for ${seconds}s"
  else
    # One write, so that the report does not mix with the lines of the targets running beside it.
    printf 'fuzz: %s FAILED\n%s\n' "$name" "$(tail -40 "build/fuzz/$name.log")"
    return 1
  fi
}
export -f run_target

echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -r -P "$jobs" -I{} bash -c 'run_target "$1" "$2"' _ {} "$seconds"
