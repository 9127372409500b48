#!/usr/bin/env bash
# Installs what is needed, builds the client, writes the sample program folder into run/ and
# starts the client there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh release veyl-client veyl-sample-data
folder="${VEYL_RUN_DIR:-run}"
build/release/tools/veyl-sample-data "$folder"
cd "$folder"
exec ../build/release/src/veyl-client "$@"
