#!/usr/bin/env bash
# Installs what the build needs, builds everything and starts the game on
# the host in a desktop window (a Pocket PC by default). Arguments are passed
# on to the program, for example --device smartphone --scale 3.
#   scripts/run-game.sh [ARGS...]
# Without a display to open the window on, it says so and ends with status 1:
# the game then runs headless only (see docs/host-program.md).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FERNHILL_BUILD_DIR:-$root/build}
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"

# The game program and its data files live together in the program directory.
game="$build/data/fernhill"
if [ ! -x "$game" ]; then
  echo "run-game: the build did not make $game" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run-game: no display to open the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run it headless instead: $game --headless --script FILE --out DIR" >&2
  exit 1
fi
cd "$build/data"
exec "$game" "$@"
