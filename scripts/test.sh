#!/usr/bin/env bash
# Installs what the build needs, builds everything (the benchmarks too, which
# are built but not run) and runs every test.
#   scripts/test.sh [BUILD_DIR]          default: build
# FERNHILL_JOBS sets the parallelism (default: all processors).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERNHILL_BENCH=ON
cmake --build "$build" -j "$jobs"
cmake --build "$build" --target bench -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
