#!/usr/bin/env bash
# The Windows game program end to end under Wine, on a private virtual X
# display (1280 x 1024) in a fresh Wine prefix:
#   scripts/wine-game-test.sh [WIN_DIR [HOST_DIR]]     default: build-win, build
# WIN_DIR is a Windows build with its package (scripts/windows-build.sh),
# HOST_DIR the host build whose game program, run headless on the same data
# files and the same keys, gives the frames the Wine window must show.
#
# Checks: the program file's resources; the package's contents; the window
# (title, class, the 240 x 320 screen zoomed 3 times); the title and the main
# menu, pixel for pixel; the music through the real wave-out service (Wine's
# ALSA output into a file); a second start brings the first window forward
# and ends with 0; keys sent to the window start a round and play the stroke
# step (select starts the swing meter, select ends it); "Exit" ends the
# program with status 0; the 40-byte save file beside the program; a program
# folder that cannot be written keeps the save file in the user's
# application data, from where the next start reads it; closing the window
# ends the program with 0.
#
# FERNHILL_WINE_KEEP=DIR keeps pictures of the window in DIR (and, for a
# frame that did not match, the window and its differences).
# Exits 0 when every check passed, or when Wine, Xvfb or xdotool is missing
# (one line says so).
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=wine-common.sh
. "$root/scripts/wine-common.sh"
# Absolute paths: the reference runs link the package's data files from
# folders of their own.
win=$(realpath -m "${1:-$root/build-win}")
host=$(realpath -m "${2:-$root/build}")
package=$win/package/FernhillGolf
started=$(date +%s.%N)

passed=0
failed=0
finish() {
  local elapsed
  elapsed=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }')
  echo "wine-game-test: ${elapsed} s"
  echo "wine-game-test: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

for f in "$package/fernhill.exe" "$win/shell/ForegroundProbe.exe" "$host/data/fernhill" \
  "$host/tools/shotmatch/shotmatch"; do
  if [ ! -f "$f" ]; then
    echo "FAIL: $f is not built (scripts/windows-build.sh builds both trees)"
    exit 1
  fi
done
shotmatch=$host/tools/shotmatch/shotmatch

# ---- What needs no Wine: the resources and the package ----------------------

if [ -z "${FERNHILL_WINE_DISPLAY:-}" ]; then
  windres=$(command -v x86_64-w64-mingw32-windres || true)
  if [ -z "$windres" ]; then
    fail "x86_64-w64-mingw32-windres is missing: the resources cannot be read"
  else
    rc=$("$windres" -J coff -i "$package/fernhill.exe" -O rc 2>&1)
    want=(
      '1, "Fernhill Golf"'
      '2, "QUILLBANK"'
      '81, 40000, VIRTKEY, CONTROL'
      '65, 40002, VIRTKEY, CONTROL'
    )
    missing=""
    for w in "${want[@]}"; do grep -qF "$w" <<<"$rc" || missing="$missing [$w]"; done
    # The icon group 101, the hi-res flag (the 16-bit value 1) and the manifest.
    grep -A2 'Type: group icon' <<<"$rc" | grep -q 'Name: 101' || missing="$missing [icon group 101]"
    grep -A8 'Type: "CEUX"' <<<"$rc" | tr -d '\n' | grep -qF '"HI_RES_AWARE" "CEUX"BEGIN  L"\001"END' ||
      missing="$missing [CEUX HI_RES_AWARE 1]"
    grep -qF '1 24 /* RT_MANIFEST */' <<<"$rc" || missing="$missing [manifest 1]"
    icons=$(grep -c 'RT_ICON' <<<"$rc")
    if [ -n "$missing" ] || [ "$icons" -ne 4 ]; then
      fail "the program's resources: missing$missing; $icons icon images (want 4)"
    else
      pass "the program's resources: title, class, accelerators, icon group 101 of 4 images, hi-res flag, manifest"
    fi
  fi
  want_files="FernhillHandheldSetup.exe README.txt LICENSE.txt LICENSE-DejaVu.txt fernhill.exe arrow f10.bin f13.bin f16.bin help.txt"
  for course in 0 1 2; do
    for holes in 1-3 4-6 7-9 10-12 13-15 16-18; do want_files="$want_files c${course}_holes_$holes"; done
  done
  for part in 0 1 2 3 4; do want_files="$want_files golf$part.bin"; done
  for sound in bad hit incup music swing water; do want_files="$want_files $sound.wav"; done
  want_sorted=$(tr ' ' '\n' <<<"$want_files" | grep -v '^$' | sort | tr '\n' ' ')
  zip_sorted=$(cd "$win/package" && cmake -E tar tf FernhillGolf-windows.zip 2>/dev/null | sed -n 's|^FernhillGolf/\(.\)|\1|p' | sort | tr '\n' ' ')
  if [ "$zip_sorted" = "$want_sorted" ]; then
    pass "the package holds fernhill.exe, the 34 data files, FernhillHandheldSetup.exe, README.txt and the licences"
  else
    fail "the package's contents: [$zip_sorted], want [$want_sorted]"
  fi
fi

# ---- Wine, a display, keys ---------------------------------------------------

if ! wine=$(find_wine); then
  echo "skipped: wine not installed: the game is not run under Wine"
  finish
  exit $?
fi
wineserver=$(find_wineserver "$wine")
for tool in xvfb-run xdotool import xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool not installed: the game is not run under Wine"
    finish
    exit $?
  fi
done
if [ -z "$wineserver" ]; then
  echo "skipped: wineserver not found beside $wine"
  finish
  exit $?
fi
if [ -z "${FERNHILL_WINE_DISPLAY:-}" ]; then
  # The checks above ran; the rest runs again on a private display.
  FERNHILL_WINE_DISPLAY=1 PASSED_BEFORE=$passed FAILED_BEFORE=$failed STARTED=$started \
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
passed=${PASSED_BEFORE:-0}
failed=${FAILED_BEFORE:-0}
started=${STARTED:-$started}

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's sound goes to ALSA's default device, here a file.
export HOME=$work/home
mkdir -p "$HOME"
cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$work/sound.wav"
    format "wav"
}
EOF
immutable=""
cleanup() {
  [ -n "$immutable" ] && chattr -i "$immutable" 2>/dev/null
  "$wineserver" -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ---- The frames the window must show: the headless host on the same keys ---

# A reference frame: "round/menu" is the frame "menu" of the reference run "round".
frame_file() { echo "$work/ref/${1%%/*}/frames/${1#*/}.png"; }
reference() {
  local name=$1 dir=$work/ref/$1
  mkdir -p "$dir/program" "$dir/frames"
  for f in "$package"/*; do
    case "$(basename "$f")" in *.exe | README.txt | LICENSE*.txt) ;; *) ln -s "$f" "$dir/program/" ;; esac
  done
  shift
  for script in "$@"; do
    printf '%s\n' "$script" >"$dir/script.txt"
    "$host/data/fernhill" --headless --device pocketpc --program-dir "$dir/program" \
      --script "$dir/script.txt" --out "$dir/frames" >/dev/null 2>&1
  done
}
# A round: the main menu, the course menu, the first hole, the swing meter,
# the stroke and the next one set up, the main menu with Resume, "Exit" chosen.
reference round "$(
  cat <<'EOF'
4000 shot menu
4000 key enter
5000 shot course
5000 key enter
8000 shot aim
8000 key enter
8500 shot meter
9000 key enter
25000 shot aim-again
25000 key back
26000 shot resume
26000 key down
26100 key down
26200 key down
26300 key down
26800 shot exit
26800 key enter
EOF
)"
# Sound switched off in a fresh install, then the next start.
reference settings "$(
  cat <<'EOF'
4000 key down
4100 key enter
4600 shot sound-off
4600 key down
4700 key down
4800 key down
4900 key enter
EOF
)" "$(
  cat <<'EOF'
4000 shot menu-off
4100 close
EOF
)"
for frame in round/menu round/course round/aim round/meter round/aim-again round/resume round/exit \
  settings/sound-off settings/menu-off; do
  if [ ! -f "$(frame_file "$frame")" ]; then
    echo "FAIL: the headless host gave no frame ${frame#*/}"
    exit 1
  fi
done

prepare_prefix
drive=$WINEPREFIX/drive_c
appdata="$drive/users/$(id -un)/AppData/Roaming"

# ---- Helpers -----------------------------------------------------------------

# Starts the program in the given folder (below C:); its exit status lands
# in $work/NAME.status.
start_game() {
  local folder=$1 name=$2
  rm -f "$work/$name.status"
  (
    cd "$folder" && timeout 120 "$wine" fernhill.exe >"$work/$name.out" 2>&1
    echo $? >"$work/$name.status"
  ) &
}
# Waits up to SECONDS for the status of a program started as NAME.
wait_status() {
  local name=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; ++i)); do
    [ -f "$work/$name.status" ] && { cat "$work/$name.status"; return 0; }
    sleep 0.1
  done
  echo "none"
}
# The game window's X id (the client area that Wine shows), or nothing.
find_window() {
  timeout "${1:-20}" xdotool search --sync --onlyvisible --name '^Fernhill Golf$' 2>/dev/null | head -n 1
}
grab() { import -window "$window" "png:$work/shot.png" 2>/dev/null; }

# Waits up to 20 s until the window shows the frame (in the region, if given).
wait_frame() {
  local frame=$1 i
  shift
  for ((i = 0; i < 80; ++i)); do
    if grab && "$shotmatch" "$work/shot.png" "$(frame_file "$frame")" "$@" >"$work/match.txt" 2>&1; then
      return 0
    fi
    sleep 0.25
  done
  "$shotmatch" "$work/shot.png" "$(frame_file "$frame")" "$@" --diff "$work/diff.png" >"$work/match.txt" 2>&1
  return 1
}
keys() {
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --delay 120 "$@"
}
expect_frame() {
  local what=$1 frame=$2
  shift 2
  if wait_frame "$frame" "$@"; then
    pass "$what ($(cat "$work/match.txt" | sed 's/^shotmatch: //'))"
  else
    fail "$what: $(cat "$work/match.txt")"
    if [ -n "${FERNHILL_WINE_KEEP:-}" ]; then
      cp "$work/shot.png" "$FERNHILL_WINE_KEEP/$(basename "$frame").wine.png"
      cp "$work/diff.png" "$FERNHILL_WINE_KEEP/$(basename "$frame").diff.png" 2>/dev/null
    fi
  fi
}
keep_shot() {
  [ -n "${FERNHILL_WINE_KEEP:-}" ] && grab && cp "$work/shot.png" "$FERNHILL_WINE_KEEP/$1.png"
  return 0
}

# ---- A round in a folder whose name holds a blank ----------------------------

game="$drive/Games/Fernhill Golf"
mkdir -p "$drive/Games"
cp -r "$package" "$game"
start_game "$game" first
window=$(find_window 30)
if [ -z "$window" ]; then
  fail "the program made no window titled \"Fernhill Golf\": $(cat "$work/first.out" 2>/dev/null | tail -n 3)"
  finish
  exit $?
fi
geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
if [ "$geometry" = "720x960" ]; then
  pass "a window titled \"Fernhill Golf\" whose client area is the 240 x 320 screen zoomed 3 times (720 x 960)"
else
  fail "the window's client area is $geometry, want 720x960 (the largest whole zoom of 240 x 320 on 1280 x 1024)"
fi
expect_frame "the title, then the main menu, as the headless host shows it" round/menu
keep_shot menu

# The music of the title through the wave-out service: Wine's output (8000
# samples per second, mono, 16-bit, as the game opens it) holds the samples
# of music.wav as they are.
sleep 4
if [ ! -s "$work/sound.wav" ]; then
  fail "the wave-out service played nothing (no ALSA output)"
elif python3 - "$work/sound.wav" "$game/music.wav" <<'EOF'; then
import sys
played = open(sys.argv[1], 'rb').read()
music = open(sys.argv[2], 'rb').read()[44:]
header = played[:44]
ok = header[22:24] == b'\x01\x00' and header[24:28] == (8000).to_bytes(4, 'little') and header[34:36] == b'\x10\x00'
start = played.find(music[:4000], 44)
sys.exit(0 if ok and start >= 0 and played[start:start + len(music)] == music else 1)
EOF
  pass "the title music went through the wave-out service, every sample as in music.wav"
else
  fail "the wave-out output does not hold music.wav's samples"
fi

# A second start brings the first window forward and ends with 0.
cp "$win/shell/ForegroundProbe.exe" "$drive/ForegroundProbe.exe"
"$wine" 'C:\ForegroundProbe.exe' 6 >"$work/probe.out" 2>/dev/null &
probe=$!
for ((i = 0; i < 50; ++i)); do grep -q '^before=' "$work/probe.out" 2>/dev/null && break; sleep 0.1; done
start_game "$game" second
second=$(wait_status second 30)
wait "$probe"
windows=$(xdotool search --onlyvisible --name '^Fernhill Golf$' 2>/dev/null | wc -l)
probe_says=$(tr -d '\r' <"$work/probe.out" | tr '\n' ' ')
if [ "$second" = "0" ] && [ "$windows" -eq 1 ] && [[ "$probe_says" == "before=[Fernhill Probe] after=[Fernhill Golf] "* ]]; then
  pass "a second start brought the first window forward and ended with 0"
else
  fail "second start: exit status $second, $windows game windows, the probe saw: $probe_says"
fi
# A normal desktop window of a fixed size.
if [[ "$probe_says" == *"frame=caption sysmenu minimize client=720 x 960 "* ]]; then
  pass "the window has a caption, the system menu and a minimize box, no sizing border"
else
  fail "the window's frame and client area: $probe_says"
fi

# Keys sent to the window: the course menu, the first hole, the stroke step.
keys Return
expect_frame "Enter opens the course menu" round/course
keys Return
# The aiming screen moves (wind, aim mark): its heads-up display's first
# five lines (hole, par, score, yards, club) are compared.
expect_frame "Enter starts the round: the first hole with its heads-up display" round/aim --region 0 0 110 58
keep_shot aim
keys Return
# The swing meter: the heads-up display is put away and the meter's empty
# top box shows.
expect_frame "select starts the swing meter" round/meter --region 0 0 110 58
expect_frame "the swing meter's empty top box" round/meter --region 166 168 26 24
keep_shot meter
keys Return
# The stroke: the swing, the flight and the ball at rest take a few seconds;
# where it rests depends on the meter's timing, so only the lines that do
# not (hole, par with the next stroke, score) are compared.
expect_frame "select ends the meter: the ball is struck, comes to rest and the second stroke is set up" \
  round/aim-again --region 0 0 110 37
keys BackSpace
# Behind the menu the ball lies wherever the stroke left it, and the aim mark
# stands wherever it was: the inside of the six buttons is compared.
buttons=()
for top in 62 95 128 161 194 227; do buttons+=(--region 26 "$((top + 4))" 189 22); done
expect_frame "the back key returns to the main menu, with Resume" round/resume "${buttons[@]}"
keys Down Down Down Down
expect_frame "Down four times chooses Exit" round/exit "${buttons[@]}"
keys Return
status=$(wait_status first 20)
if [ "$status" = "0" ]; then
  pass "\"Exit\" ended the program with status 0"
else
  fail "\"Exit\": exit status $status"
fi
size=$(stat -c %s "$game/fernhillgolf" 2>/dev/null || echo none)
if [ "$size" = "40" ]; then
  pass "the save file fernhillgolf (40 bytes) lies beside the program"
else
  fail "the save file beside the program: $size bytes"
fi

# ---- A program folder that cannot be written ---------------------------------

locked="$drive/Program Files/Fernhill Golf"
cp -r "$package" "$locked"
if ! chattr +i "$locked" 2>/dev/null; then
  echo "skipped: chattr +i does not work here: no folder that cannot be written"
else
  immutable=$locked
  rm -rf "$appdata/Fernhill Golf"
  start_game "$locked" locked
  window=$(find_window 30)
  expect_frame "from a folder that cannot be written: the main menu" round/menu
  keys Down Return
  expect_frame "switching the sound off" settings/sound-off
  keys Down Down Down Return
  status=$(wait_status locked 20)
  size=$(stat -c %s "$appdata/Fernhill Golf/fernhillgolf" 2>/dev/null || echo none)
  if [ "$status" = "0" ] && [ "$size" = "40" ] && [ ! -e "$locked/fernhillgolf" ]; then
    pass "the save file (40 bytes) went to \"Fernhill Golf\" in the user's application data"
  else
    fail "read-only folder: exit status $status, the save file in the application data: $size bytes"
  fi
  start_game "$locked" again
  window=$(find_window 30)
  expect_frame "the next start reads that save file: the sound is off" settings/menu-off
  # Closing the window (Alt+F4: the system's close) ends the program with 0.
  keys alt+F4
  status=$(wait_status again 20)
  if [ "$status" = "0" ]; then
    pass "closing the window ended the program with status 0"
  else
    fail "closing the window: exit status $status"
  fi
fi

finish
