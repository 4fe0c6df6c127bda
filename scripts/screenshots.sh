#!/usr/bin/env bash
# Screenshots of the game on the headless host: the title, the main menu, the
# course menu, help, the aiming screen and the map, on a Pocket PC and on
# phones; then strokes on a Pocket PC and a phone (the swing meter, the swing,
# the ball in flight with its trail, the map during flight, the result panel,
# the last hole's result and the top scores), taken by the game's replay test
# of strokes, whose player reads the game between frames. Builds the game
# first.
#   scripts/screenshots.sh [BUILD_DIR [OUT_DIR]]   default: build, BUILD_DIR/screenshots
# Writes OUT_DIR/PROFILE/NAME.png for each profile, and OUT_DIR/PROFILE-sheet.png,
# a contact sheet of them (when ImageMagick's montage is installed).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$build/screenshots}
jobs=${FERNHILL_JOBS:-$(nproc)}

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fernhill game_data game_replay_tests -j "$jobs"
build=$(cd "$build" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# A fresh program directory: the data files without a save file.
program=$(mktemp -d)
trap 'rm -rf "$program"' EXIT
for f in "$build"/data/*; do
  case "$(basename "$f")" in fernhill*) ;; *) ln -s "$f" "$program/" ;; esac
done

# Keys that work on every profile: arrows, Enter, digits; "back" is one
# back key press.
cat > "$program/script.txt" <<'SCRIPT'
400 shot title
2400 shot main-menu
2500 key enter
3000 shot course-menu
3100 key back
3600 key down
3650 key down
3700 key enter
4800 shot help
4900 key 8
6000 shot help-scrolled
6100 key enter
6600 key up
6650 key up
6700 key enter
7200 key 2
9500 shot aiming
9600 key 1
10200 shot club-menu
10300 key enter
10800 key 7
12000 shot map
12100 key 1
12200 key 1
12800 shot map-zoomed
12900 key back
13800 key 0
14500 shot aiming-collapsed
SCRIPT

profiles=$("$build/data/fernhill" --list-devices | cut -d' ' -f1)
for profile in $profiles; do
  mkdir -p "$out/$profile"
  rm -f "$program/fernhillgolf"
  "$build/data/fernhill" --headless --device "$profile" --program-dir "$program" \
    --script "$program/script.txt" --out "$out/$profile"
  echo "screenshots: $out/$profile"
done

# The strokes: the replay test writes its pictures to FERNHILL_SHOTS/PROFILE.
FERNHILL_SHOTS="$out" FERNHILL_BUILD_DIR="$build" "$build/game/game_replay_tests" \
  --gtest_filter='Profiles/ReplayStrokeTest.*' >/dev/null
for profile in pocketpc smartphone; do
  rm -f "$out/$profile/log.txt" "$out/$profile/sound.wav"
  echo "screenshots: $out/$profile (strokes)"
done

# A contact sheet of each profile's pictures, with ImageMagick when it is there.
if command -v montage >/dev/null; then
  for profile in $profiles; do
    montage -label '%t' -geometry +4+4 -background '#808080' "$out/$profile"/*.png "$out/$profile-sheet.png"
    echo "screenshots: $out/$profile-sheet.png"
  done
fi
