#!/usr/bin/env bash
# The test command: installs what is needed, checks formatting and the include layers, builds the
# ci preset (sanitised) and runs every test headless, does the same with the optimised release
# build, then builds the fuzz targets and runs each briefly on its seeds. Each stage says how long it took. A failing stage
# does not stop the ones after it (their results still show); the command fails at the end if any
# stage failed.
set -uo pipefail
cd "$(dirname "$0")/.."

failed=()
stage() {
  local name=$1 start=$SECONDS
  shift
  if "$@"; then
    echo "stage $name: $((SECONDS - start)) s"
  else
    echo "stage $name: FAILED after $((SECONDS - start)) s"
    failed+=("$name")
  fi
}

# Test processes at a time: the preset's number, fewer on a machine with fewer cores or less memory
# than it assumes (a sanitised session test holds the client, its server and Mesa: about 1.5 GB).
test_jobs() {
  local preset_jobs cores memory_jobs
  preset_jobs=$(python3 -c 'import json, sys; p = json.load(open("CMakePresets.json"))
print(next(t["execution"]["jobs"] for t in p["testPresets"] if t["name"] == sys.argv[1]))' "$1")
  cores=$(nproc)
  memory_jobs=$(awk '/MemAvailable/ { print int($2 / (1536 * 1024)) }' /proc/meminfo)
  local jobs=$preset_jobs
  [ "$cores" -lt "$jobs" ] && jobs=$cores
  [ "$memory_jobs" -lt "$jobs" ] && jobs=$memory_jobs
  [ "$jobs" -lt 1 ] && jobs=1
  echo "$jobs"
}

stage deps bash scripts/setup-deps.sh
if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: the packages could not be installed; nothing else can run" >&2
  exit 1
fi
stage format bash scripts/check-format.sh
stage layers bash scripts/check-layers.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 TZ=UTC

stage build bash scripts/build.sh ci
if [[ " ${failed[*]} " != *" build "* ]]; then
  jobs=$(test_jobs ci-suite)
  echo "tests: $jobs at a time"
  stage tests ctest --preset ci-suite -j "$jobs"
fi
# A build machine's disk holds one build at a time: with VEYL_PRUNE_BUILD set (CI's clean clone)
# each tested build goes before the next one is made.
if [ -n "${VEYL_PRUNE_BUILD:-}" ]; then
  rm -rf build/ci
fi
# The same suite optimised and without sanitizers: faults that only the optimiser shows (a freed
# object's address taken again, an order the sanitizers' allocator hides) fail here.
stage release-build bash scripts/build.sh release
if [[ " ${failed[*]} " != *" release-build "* ]]; then
  jobs=$(test_jobs release)
  stage release-tests ctest --preset release -j "$jobs"
fi
if [ -n "${VEYL_PRUNE_BUILD:-}" ]; then
  rm -rf build/release
fi
stage fuzz bash scripts/fuzz.sh "${VEYL_FUZZ_SECONDS:-10}"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed stages: ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: every stage passed"
