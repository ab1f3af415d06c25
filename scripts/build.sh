#!/usr/bin/env bash
# Builds what ./run.sh starts, the way it starts it: the service program,
# the rendering library, the demonstration program and the benchmarks, in
# release with debug information, each library as a few combined units (the
# test build checks that every unit also compiles on its own), in build/. CI builds the same tree with
# this script, so a program the user's first command cannot build fails CI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
source scripts/common.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMAR_UNITY=ON -DPELMAR_TESTS=OFF -DPELMAR_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
