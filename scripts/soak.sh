#!/usr/bin/env bash
# The soak: runs of random play through the real program on the headless
# device, every device profile in turn (game/tests/SoakRun.h).
#   scripts/soak.sh [RUNS [FIRST_SEED]]         default: 1000 runs from seed 1
# builds the soak program game_soak in build/ (SOAK_BUILD moves it; a build
# configured with FERNHILL_SANITIZE, such as build-asan, runs it under the
# sanitizers) and runs the seeds FERNHILL_JOBS at a time. A failing seed is
# printed with the command that replays it; any failure fails the script.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${SOAK_BUILD:-$root/build}
runs=${1:-1000}
first=${2:-1}
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target game_soak -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/game/game_soak" --runs "$runs" --first "$first" --jobs "$jobs"
