#!/usr/bin/env bash
# Builds everything (release with debug information) and starts the service program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
source scripts/common.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMAR_TESTS=OFF -DPELMAR_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
if [ -x build/Pelmar3 ]; then
  exec build/Pelmar3 "$@"
fi
echo "Built; the service program is not part of this build yet."
