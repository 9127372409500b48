#!/usr/bin/env bash
# The test command: installs what is needed, checks formatting, builds the ci preset, runs every
# test headless, then builds the fuzz targets and runs each briefly on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/check-format.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 TZ=UTC

bash scripts/build.sh ci
ctest --preset ci

bash scripts/fuzz.sh "${VEYL_FUZZ_SECONDS:-10}"
