#!/usr/bin/env bash
# The test command: installs what is needed, checks formatting, builds the ci preset, runs every
# test headless, then builds the fuzz targets and runs each briefly on its seeds. Each stage says
# how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "stage $name: $((SECONDS - start)) s"
}

stage deps bash scripts/setup-deps.sh
stage format bash scripts/check-format.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 TZ=UTC

stage build bash scripts/build.sh ci
stage tests ctest --preset ci-suite -j "$(nproc)"
# A build machine's disk holds one sanitised build at a time: with VEYL_PRUNE_BUILD set (CI's clean
# clone) the tested build goes before the fuzz targets are built.
if [ -n "${VEYL_PRUNE_BUILD:-}" ]; then
  rm -rf build/ci
fi
stage fuzz bash scripts/fuzz.sh "${VEYL_FUZZ_SECONDS:-10}"
