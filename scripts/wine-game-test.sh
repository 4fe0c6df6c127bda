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
# step (select starts the swing meter, select ends it), and the ball in
# flight stands still while another program's window is in front and flies
# on after; "Exit" ends the program with status 0; the 40-byte save file
# beside the program; the window's own keys: Ctrl+1 to Ctrl+8 and
# Ctrl+'+'/'-' zoom, F12 writes the device frame as a PNG, F11 and Alt+Enter
# fullscreen on black bars and back, Shift+F12 the window as shown, the pen
# in fullscreen (a click on the bars is none), Ctrl+Down's volume step in the
# title, the wheel as the up and down keys, and none of them reaching the
# game; a program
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

if ! find_wine_and_tools "the game is not run under Wine" xvfb-run xdotool import xwininfo; then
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
# The main menu, the selection one down (the wheel), one back press, which
# selects "Exit"; then the same with the sound switched off.
reference keys "$(
  cat <<'EOF'
4000 shot menu
4000 key down
4500 shot menu-down
4600 key back
5100 shot exit-on
5200 key up
5300 key up
5400 key up
5500 key enter
6000 key back
6500 shot exit-off
EOF
)"
for frame in round/menu round/course round/aim round/meter round/aim-again round/resume round/exit \
  settings/sound-off settings/menu-off keys/menu keys/menu-down keys/exit-on keys/exit-off; do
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
# A picture of the window; with $crop set (WxH+X+Y), of that part of it.
grab() {
  import -window "$window" "png:$work/shot.png" 2>/dev/null || return 1
  [ -z "${crop:-}" ] || mogrify -crop "$crop" +repage "$work/shot.png"
}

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
# The client size of the game's window (found again: fullscreen may change
# which X window shows it), or nothing.
window_size() {
  local w
  w=$(find_window 5)
  [ -n "$w" ] && xwininfo -id "$w" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
# Waits up to 5 s until the window's client area is SIZE.
wait_size() {
  local i
  for ((i = 0; i < 25; ++i)); do
    [ "$(window_size)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}
# Presses KEY in the window of the program started as NAME and prints the
# Unix path of the capture it reports, or nothing.
capture() {
  local name=$1 key=$2 before line i path
  before=$(grep -c ' written to ' "$work/$name.out" 2>/dev/null)
  keys "$key"
  for ((i = 0; i < 50; ++i)); do
    line=$(grep ' written to ' "$work/$name.out" 2>/dev/null | sed -n "$((before + 1))p" | tr -d '\r')
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -z "$line" ] && return 0
  # C:\... is the prefix's drive_c.
  path=${line#* written to }
  path=${path#C:}
  echo "$drive${path//\\//}"
}
# The window's title once it shows a passing note (within a second), or
# its plain title.
passing_title() {
  local title i
  for ((i = 0; i < 20; ++i)); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [ "$title" != "Fernhill Golf" ] && break
    sleep 0.05
  done
  echo "$title"
}
# The largest channel value in a rectangle of a picture (0: all black).
brightest() { convert "$1" -crop "$2" +repage -format '%[max]' info: 2>/dev/null; }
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
# The ball in flight stands still while another program's window is in
# front (the probe's, beside the game's), and flies on when the game's
# window is back in front.
sleep 2.5
grab && cp "$work/shot.png" "$work/moving.png"
sleep 0.3
grab
moving=$(compare -metric AE "$work/moving.png" "$work/shot.png" null: 2>&1)
"$wine" 'C:\ForegroundProbe.exe' 5 >"$work/probe.out" 2>/dev/null &
probe=$!
for ((i = 0; i < 50; ++i)); do grep -q '^before=' "$work/probe.out" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
grab && cp "$work/shot.png" "$work/paused.png"
sleep 2
grab
paused=$(compare -metric AE "$work/paused.png" "$work/shot.png" null: 2>&1)
wait "$probe"
if [ "$moving" != "0" ] && [ "$paused" = "0" ] && grep -q '^before=\[Fernhill Probe\]' "$work/probe.out"; then
  pass "the ball in flight stands still while another window is in front ($moving pixels changed in 0.3 s before, none in 2 s)"
else
  fail "the pause on focus loss: $moving pixels changed before it, $paused during it; the probe: $(tr '\n' ' ' <"$work/probe.out")"
fi
# The stroke: the swing, the flight and the ball at rest take a few seconds;
# where it rests depends on the meter's timing, so only the lines that do
# not (hole, par with the next stroke, score) are compared.
expect_frame "select ends the meter: the ball is struck, flies on after the pause, comes to rest and the second stroke is set up" \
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

# ---- The window's own keys ---------------------------------------------------

# Zoom, fullscreen, captures, the volume, the wheel and the pen on the bars;
# none of these keys reaches the game (the main menu stays as it is: Enter,
# Up or Down would change it).
keyed="$drive/Games/Keys"
cp -r "$package" "$keyed"
start_game "$keyed" keys
window=$(find_window 30)
expect_frame "a second folder: the main menu" keys/menu
zooms=""
for step in ctrl+2:480x640 ctrl+3:720x960 ctrl+4:720x960 ctrl+minus:480x640 ctrl+equal:720x960 ctrl+1:240x320 \
  ctrl+3:720x960; do
  keys "${step%%:*}"
  sleep 0.3
  wait_size "${step#*:}"
  zooms="$zooms ${step%%:*}=$(window_size)"
done
if [ "$zooms" = " ctrl+2=480x640 ctrl+3=720x960 ctrl+4=720x960 ctrl+minus=480x640 ctrl+equal=720x960 ctrl+1=240x320 ctrl+3=720x960" ]; then
  pass "Ctrl+1 to Ctrl+8 and Ctrl+'+'/'-' zoom the window by whole factors, at most what fits (Ctrl+4 stays 3)"
else
  fail "the zoom keys gave:$zooms"
fi
window=$(find_window 5)
shot=$(capture keys F12)
if [ -n "$shot" ] && [ "$(identify -format %wx%h "$shot" 2>/dev/null)" = "240x320" ] &&
  "$shotmatch" "$shot" "$(frame_file keys/menu)" >"$work/match.txt" 2>&1; then
  pass "F12 writes the device screen, 240 x 320, as the headless host's frame ($(basename "$shot") in the Pictures folder)"
else
  fail "F12's capture [$shot]: $(cat "$work/match.txt" 2>/dev/null)"
fi
# The wheel: a notch towards the player is the down key, away the up key.
xdotool mousemove --window "$window" 360 700 click 5
expect_frame "the wheel moves through the menu as the down key" keys/menu-down
xdotool click 4
expect_frame "and back up" keys/menu
keys F11
if wait_size 1280x1024; then
  window=$(find_window 5)
  grab
  convert "$work/shot.png" -crop 720x960+280+32 +repage "$work/inner.png"
  shown=$(capture keys shift+F12)
  bars=""
  for bar in 280x1024+0+0 280x1024+1000+0 720x32+280+0 720x32+280+992; do
    bars="$bars$(brightest "$work/shot.png" "$bar")$([ -n "$shown" ] && brightest "$shown" "$bar") "
  done
  if "$shotmatch" "$work/inner.png" "$(frame_file keys/menu)" >"$work/match.txt" 2>&1 &&
    [ -n "$shown" ] && cmp -s <(convert "$shown" rgb:-) <(convert "$work/shot.png" rgb:-) &&
    [ "$bars" = "00 00 00 00 " ]; then
    pass "F11: borderless fullscreen, the screen at factor 3 centred on black bars; Shift+F12 writes the window as shown"
  else
    fail "fullscreen: $(cat "$work/match.txt"); Shift+F12 [$shown]; the bars' brightest: $bars"
  fi
  # A click on a bar is no touch; a click on "Sound: on" is a tap there.
  crop=720x960+280+32
  xdotool mousemove 100 500 click 1
  sleep 0.5
  expect_frame "in fullscreen a click on the bars gives the game nothing" keys/menu
  xdotool mousemove $((280 + 3 * 120)) $((32 + 3 * 112)) click 1
  expect_frame "in fullscreen a click on the screen is the pen at that screen pixel" settings/sound-off
  crop=
else
  fail "F11: the window is $(window_size), want 1280x1024"
fi
keys F11
wait_size 720x960 && after_f11=yes || after_f11=$(window_size)
keys alt+Return
wait_size 1280x1024 && alt_on=yes || alt_on=$(window_size)
keys alt+Return
wait_size 720x960 && alt_off=yes || alt_off=$(window_size)
window=$(find_window 5)
if [ "$after_f11" = yes ] && [ "$alt_on" = yes ] && [ "$alt_off" = yes ]; then
  pass "F11 again and Alt+Enter twice: back to the window of factor 3, fullscreen and back"
else
  fail "leaving fullscreen: after F11 $after_f11, Alt+Enter $alt_on, again $alt_off"
fi
expect_frame "none of these keys reached the game (Enter of Alt+Enter would start a round)" settings/sound-off
# The volume: one step down, shown in the title for a moment.
keys ctrl+Down
title=$(passing_title)
for ((i = 0; i < 40; ++i)); do
  title_after=$(xdotool getwindowname "$window" 2>/dev/null)
  [ "$title_after" = "Fernhill Golf" ] && break
  sleep 0.1
done
if [ "$title" = "Fernhill Golf - volume 90 %" ] && [ "$title_after" = "Fernhill Golf" ]; then
  pass "Ctrl+Down lowers the volume a step, shown in the title for a moment (\"$title\")"
else
  fail "the volume key: the title was \"$title\", then \"$title_after\""
fi
expect_frame "Ctrl+Down is not the game's Down" settings/sound-off
# The handheld's system takes the press of Escape: one Escape is one back
# press (two would leave the menu for the round).
keys Escape
expect_frame "one Escape is one back press: \"Exit\" is selected" keys/exit-off
# Left at zoom 2, in fullscreen, for the next start.
keys ctrl+2
wait_size 480x640
keys F11
wait_size 1280x1024
keys alt+F4
status=$(wait_status keys 20)
[ "$status" = "0" ] || fail "closing the second folder's window: exit status $status"

# ---- Settings that last --------------------------------------------------------

settings="$appdata/Fernhill Golf/settings.ini"
kept=$(grep -E '^(scale|fullscreen|volume) = ' "$settings" 2>/dev/null | tr '\n' ' ')
if [ "$kept" = "scale = 2 fullscreen = yes volume = 90 " ]; then
  pass "%APPDATA%\\Fernhill Golf\\settings.ini keeps the zoom, fullscreen and the volume"
else
  fail "the settings file: [$kept]"
fi
# A remapped key, written by hand: q is the back key. Without the save
# file (which has the sound off) the title music plays.
echo "q = back" >>"$settings"
rm -f "$work/sound.wav" "$keyed/fernhillgolf"
start_game "$keyed" again
window=$(find_window 30)
crop=720x960+280+32
if [ "$(window_size)" = "1280x1024" ]; then
  expect_frame "the next start: in fullscreen again" keys/menu
  keys q
  expect_frame "the settings' q = back: q is one back press, its letter none" keys/exit-on
else
  fail "the next start is not in fullscreen: $(window_size)"
fi
crop=
keys F11
wait_size 480x640 && back=yes || back=$(window_size)
keys ctrl+Up
title=$(passing_title)
if [ "$back" = yes ] && [ "$title" = "Fernhill Golf - volume 100 %" ]; then
  pass "F11 leaves for the zoom of the last start (2); the volume goes on from its 90%"
else
  fail "after the next start: F11 gave $back, Ctrl+Up the title \"$title\""
fi
keys alt+F4
status=$(wait_status again 20)
# The title music of this start went out at the volume the settings kept.
if python3 - "$work/sound.wav" "$keyed/music.wav" <<'EOF'; then
import struct, sys
def samples(path):
    data = open(path, 'rb').read()[44:]
    return struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
played, music = samples(sys.argv[1]), samples(sys.argv[2])
music = music[:8000]
want = [m * 9 // 10 for m in music]
near = lambda i: all(abs(played[i + k] - want[k]) <= 1 for k in range(len(want)))
sys.exit(0 if any(near(i) for i in range(len(played) - len(want)) if abs(played[i] - want[0]) <= 1) else 1)
EOF
  pass "the title music of the next start went out at the kept 90% volume"
else
  fail "the wave-out output of the next start does not hold music.wav at 90%"
  [ -n "${FERNHILL_WINE_KEEP:-}" ] && cp "$work/sound.wav" "$FERNHILL_WINE_KEEP/sound-90.wav"
fi
kept=$(grep -E '^(scale|fullscreen|volume|q) = ' "$settings" 2>/dev/null | tr '\n' ' ')
if [ "$status" = "0" ] && [ "$kept" = "scale = 2 fullscreen = no volume = 100 q = back " ]; then
  pass "the settings written again keep the remapped key"
else
  fail "the settings after the next start (status $status): [$kept]"
fi

# A damaged file: one line, the start as without it, the file written anew.
printf '[window]\nscale = 12\n' >"$settings"
start_game "$keyed" damaged
window=$(find_window 30)
expect_frame "with a damaged settings file: the main menu" keys/menu
said=$(grep -c '^fernhill: ' "$work/damaged.out")
line=$(grep '^fernhill: ' "$work/damaged.out" | tr -d '\r')
size=$(window_size)
keys alt+F4
status=$(wait_status damaged 20)
if [ "$said" = "1" ] && [[ "$line" == *"settings.ini: line 2: 'scale' takes a whole number from 1 to 8, not '12'; starting from the defaults" ]] &&
  [ "$size" = "720x960" ] && [ "$status" = "0" ] && grep -q '^# Fernhill Golf' "$settings" && ! grep -q 'scale' "$settings"; then
  pass "a damaged settings file is one line (\"${line#fernhill: }\"), the defaults, and the file written anew"
else
  fail "the damaged settings file: $said lines [$line], the window $size, status $status, the file now: $(tr '\n' ' ' <"$settings")"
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
