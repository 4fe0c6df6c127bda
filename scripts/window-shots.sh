#!/usr/bin/env bash
# Screenshots of the game in a real window on a virtual X server (Xvfb with
# openbox): the window at 2x on the aiming screen of the first hole, the same
# in borderless fullscreen (F11), and the capture F12 writes of the device
# screen. Builds the game first; needs Xvfb, openbox, xdotool and
# ImageMagick's import (scripts/install-deps.sh --wine installs them).
#   scripts/window-shots.sh [BUILD_DIR [OUT_DIR]]   default: build, BUILD_DIR/window-shots
# Writes OUT_DIR/windowed-2x.png, OUT_DIR/fullscreen.png and OUT_DIR/f12-capture.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$build/window-shots}
jobs=${FERNHILL_JOBS:-$(nproc)}

for p in Xvfb openbox xdotool import; do
  command -v "$p" >/dev/null || { echo "window-shots: $p is not installed (scripts/install-deps.sh --wine)"; exit 1; }
done

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fernhill game_data -j "$jobs"
build=$(cd "$build" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# A fresh user: no save file, captures in a folder of its own.
home=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$home"; }
trap cleanup EXIT
export XDG_DATA_HOME=$home/data XDG_PICTURES_DIR=$home/pictures HOME=$home SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_PICTURES_DIR"

# The server picks a free display and writes its number once it is ready; it
# never resets, as it would when its last client leaves, dropping any client
# still connecting.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$home/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$home/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

"$build/data/fernhill" --scale 2 --data-dir "$build/data" >"$home/game.log" 2>&1 &
game=$!
pids+=($game)
window=
for _ in $(seq 100); do
  window=$(xdotool search --pid "$game" --name Fernhill 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "window-shots: the game's window did not appear"; cat "$home/game.log"; exit 1; }

# Past the title: New Game, then the first course, to the aiming screen.
sleep 6
xdotool key --window "$window" Return
sleep 2
xdotool key --window "$window" Return
sleep 6
import -window root "$out/windowed-2x.png"
xdotool key --window "$window" F12
sleep 1
xdotool key --window "$window" F11
sleep 2
import -window root "$out/fullscreen.png"
capture=$(sed -n 's/^fernhill: capture written to //p' "$home/game.log" | head -1)
[ -n "$capture" ] && [ -f "$capture" ] || { echo "window-shots: F12 wrote no capture"; cat "$home/game.log"; exit 1; }
cp "$capture" "$out/f12-capture.png"
echo "window-shots: $out/windowed-2x.png $out/fullscreen.png $out/f12-capture.png"
