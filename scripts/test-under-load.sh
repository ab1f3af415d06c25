#!/usr/bin/env bash
# Runs the tests as a busy two-core machine would: pinned to two cores while a
# CPU load runs on the same two cores, so each test gets about half the speed;
# then once more, still under load, with a font set that lacks "Courier New"
# (the machine's own fonts otherwise). Both runs must pass.
#
#     scripts/test-under-load.sh                 # ./test.sh, twice
#     scripts/test-under-load.sh --heavy         # two hogs per core: a third of a core each
#     scripts/test-under-load.sh build-test/tests/UITests --gtest_filter='PrintTextEditor.*'
#
# PELMAR_LOAD_CORES chooses the cores (default 0,1). Run it in a fresh clone
# to see a first run on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh stress-ng

cores=${PELMAR_LOAD_CORES:-0,1}
hogs_per_core=1
if [ "${1:-}" = "--heavy" ]; then
  hogs_per_core=2
  shift
fi
command=("$@")
[ ${#command[@]} -gt 0 ] || command=(./test.sh)
taskset -c "$cores" true 2>/dev/null || { echo "Cannot pin to the cores $cores on this machine." >&2; exit 1; }
workers=$(taskset -c "$cores" nproc)

work=$(mktemp -d)
load=""
finish() {
  if [ -n "$load" ]; then
    kill "$load" 2>/dev/null || true
    wait "$load" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# One CPU hog per core (two with --heavy), on the cores the tests run on.
stress-ng --cpu $((workers * hogs_per_core)) --taskset "$cores" --timeout 0 --quiet &
load=$!

# The system's fonts and rules, with "Courier New" itself hidden: the family
# then resolves to whatever stands in for it here (Liberation Mono, Nimbus
# Mono PS, DejaVu Sans Mono...).
cat > "$work/fonts.conf" <<'FONTS'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Courier New</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
FONTS

echo "== Under load ($hogs_per_core per core) on cores $cores: ${command[*]}"
taskset -c "$cores" "${command[@]}"

echo "== Under load ($hogs_per_core per core) on cores $cores, without \"Courier New\": ${command[*]}"
FONTCONFIG_FILE="$work/fonts.conf" taskset -c "$cores" "${command[@]}"

echo "== Both runs passed."
