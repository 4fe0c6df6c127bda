#!/usr/bin/env bash
# Installs what the build needs, builds everything and starts the game on
# the host in a desktop window. Arguments are passed on to the program.
#   scripts/run-game.sh [ARGS...]
# Until the game object exists there is no game program: the script then runs
# the device shell's demonstration program if one is built, or says so.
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
if [ -x "$game" ]; then
  cd "$build/data"
  exec "$game" "$@"
fi

demo=$(find "$build/data" "$build/shell" -maxdepth 2 -type f -perm -u+x -name '*demo*' 2>/dev/null | sort | head -n 1 || true)
if [ -n "$demo" ]; then
  echo "run-game: the game object is not built yet; running the shell's demonstration program $demo"
  cd "$root"
  exec "$demo" "$@"
fi
echo "run-game: the game object is not built yet, and there is no shell demonstration program either:"
echo "run-game: everything that exists was built; nothing to run."
exit 1
