#!/usr/bin/env bash
# Builds the game program's portable libraries (runtime, sprites, course,
# game) and their tests, and the game program on the headless device, with
# the ARMv5TE soft-float cross compiler, checks that no game object uses
# floating point, and runs the tests under qemu-arm (one of them holds the
# game program's frames to the host build's).
#   scripts/arm-test.sh [BUILD_DIR]      default: build-arm
# FERNHILL_JOBS sets the parallelism (default: all processors).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-arm}" && cd "${1:-$root/build-arm}" && pwd)
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" --cross
"$root/scripts/arm-sysroot.sh" "$build/sysroot"

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armel.cmake" \
  -DFERNHILL_ARM_SYSROOT="$build/sysroot" \
  -DFERNHILL_GAME_ONLY=ON -DFERNHILL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The build includes check_no_float: it fails on any soft-float helper call.
cmake --build "$build" -j "$jobs"
# The game's tests read the data files a host build makes (this build makes
# none), and the game program's frames are held to the host build's; without
# a host build they skip.
if [ -z "${FERNHILL_GAME_DATA:-}" ] && [ -f "$root/build/data/golf0.bin" ]; then
  export FERNHILL_GAME_DATA="$root/build/data"
fi
if [ -z "${FERNHILL_HOST_BUILD:-}" ] && [ -f "$root/build/data/golf0.bin" ]; then
  export FERNHILL_HOST_BUILD="$root/build"
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs"
