#!/usr/bin/env bash
# The game on the ARM target against the host build, byte for byte. The
# host's autoplayer plays one hole from a fresh install and writes down its
# keys; then
#   - game_frames replays them on the host and under the emulator: the two
#     frame logs (every frame's time, state and pixel hash) must be the same
#     file, and end with the frame count and hash the autoplayer saw;
#   - the game program replays them headless on the host and under the
#     emulator with a screen shot every 2 s: the shots, the sound recording,
#     the device log and the save file must be the same files.
#   arm-frames.sh EMULATOR ARM_GAME_FRAMES ARM_FERNHILL    (FERNHILL_HOST_BUILD: the host build)
# Exit status 77 (skipped) when there is no host build with its data files.
set -euo pipefail

emulator=$1 armFrames=$2 armGame=$3
host=${FERNHILL_HOST_BUILD:-}
if [ -z "$host" ] || [ ! -x "$host/game/game_frames" ] || [ ! -x "$host/tools/autoplay/autoplay" ] \
   || [ ! -f "$host/data/fernhill.manifest" ]; then
  echo "arm-frames: no host build with the game's data files and tools (FERNHILL_HOST_BUILD)"
  exit 77
fi
read -r -a run <<<"${emulator//;/ }"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$host/tools/autoplay/autoplay" --data "$host/data" --holes 1 --record-script "$work/keys.txt" >/dev/null
played=$(sed -n 2p "$work/keys.txt")

"$host/game/game_frames" --data "$host/data" --script "$work/keys.txt" --out "$work/host-frames.txt"
"${run[@]}" "$armFrames" --data "$host/data" --script "$work/keys.txt" --out "$work/arm-frames.txt"
if ! cmp "$work/host-frames.txt" "$work/arm-frames.txt"; then
  diff "$work/host-frames.txt" "$work/arm-frames.txt" | head -5
  echo "arm-frames: the ARM build's frames differ from the host's"
  exit 1
fi
closing=$(tail -n 1 "$work/arm-frames.txt")
if [ "# $closing" != "$played" ]; then
  echo "arm-frames: the replay ended with '$closing', the autoplayer saw '${played#\# }'"
  exit 1
fi
echo "arm-frames: game_frames: $(( $(wc -l <"$work/arm-frames.txt") - 1 )) frames the same on both, $closing"

# The game program: a program directory of its own each, linking the data.
end=$(awk '$2 == "close" { print $1 }' "$work/keys.txt")
{ cat "$work/keys.txt"; for ((t = 2000; t < end; t += 2000)); do echo "$t shot t$t"; done; } >"$work/shots.txt"
for side in host arm; do
  mkdir -p "$work/$side/program" "$work/$side/out"
  for f in fernhill.manifest $(awk '{ print $2 }' "$host/data/fernhill.manifest"); do
    ln -s "$host/data/$f" "$work/$side/program/$f"
  done
done
game() { # side command...
  local side=$1
  shift
  "$@" --headless --program-dir "$work/$side/program" --script "$work/shots.txt" --out "$work/$side/out" \
    --wav "$work/$side/out/sound.wav" --log "$work/$side/out/log.txt"
  cp "$work/$side/program/fernhillgolf" "$work/$side/out/"
}
game host "$host/data/fernhill"
game arm "${run[@]}" "$armGame"
if ! diff -r "$work/host/out" "$work/arm/out"; then
  echo "arm-frames: the ARM game program's shots, sound, log or save file differ from the host's"
  exit 1
fi
echo "arm-frames: fernhill: $(ls "$work/arm/out" | grep -c png) shots, the sound, the log and the save file the same on both"
