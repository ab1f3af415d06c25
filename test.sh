#!/usr/bin/env bash
# Builds and runs every test: the unit and integration tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests of the links,
# the session and the dictionary again under ThreadSanitizer, then each fuzz
# target for a bounded time on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps.sh
source scripts/common.sh

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen
# Each test program runs as a few shards rather than once per test case: a
# sanitized Qt program spends seconds starting up.
shards=${PELMAR_TEST_SHARDS:-8}
# A deadlock guard, not a time limit: more than four times the longest shard
# on two loaded cores (scripts/test-under-load.sh --heavy).
limit=1200
# Each library and test program compiles as a few combined units, with line
# tables only for the sanitizers' reports: a full build on two cores takes a
# fraction of the time.
fast="-DPELMAR_UNITY=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1"

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMAR_SANITIZE=ON -DPELMAR_TEST_SHARDS=$shards $fast >/dev/null
# IncludeCheck: every unit compiled on its own for its syntax only, so a unit
# that leans on what its combined unit happened to include fails here.
cmake --build build-test -j "$jobs" --target all IncludeCheck
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout "$limit"

# ThreadSanitizer cannot share a build with AddressSanitizer: a folder of its
# own with only the core and protocol libraries and their tests. Any report
# fails the test that made it.
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp}
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMAR_TSAN=ON -DPELMAR_TEST_SHARDS=$shards $fast >/dev/null
cmake --build build-tsan -j "$jobs"
ctest --test-dir build-tsan -L tsan --no-tests=error --output-on-failure -j "$jobs" --timeout "$limit"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DPELMAR_FUZZ=ON -DPELMAR_UNITY=ON >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" --timeout "$limit"
