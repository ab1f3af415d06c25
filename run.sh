#!/usr/bin/env bash
# Builds everything (release with debug information) and starts the service program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
exec build/Pelmar3 "$@"
