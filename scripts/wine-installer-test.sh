#!/usr/bin/env bash
# The Windows installer end to end under Wine, on a private virtual X display
# in a fresh Wine prefix:
#   scripts/wine-installer-test.sh [WIN_DIR]     default: build-win
# WIN_DIR is a Windows build with its package (scripts/windows-build.sh).
#
# Checks: the version records of the installer and of the program are the
# build's; a silent install for all users puts the game into Program Files
# with its mark, a Start-menu entry, a desktop shortcut (asked for) and an
# entry in the system's list of programs; the game started from its
# installed place makes a save, which lands in the user's application data
# and not beside the program; a silent uninstall leaves nothing in Program
# Files, no entry and no shortcut, and keeps the save; a silent install for
# the user alone goes to the user's Program Files, and its uninstall asked to
# remove the user's data removes the save too.
#
# FERNHILL_WINE_KEEP=DIR keeps a picture of the installed game's window in DIR.
# Exits 0 when every check passed, or when Wine, Xvfb or xdotool is missing
# (one line says so).
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=wine-common.sh
. "$root/scripts/wine-common.sh"
win=$(realpath -m "${1:-$root/build-win}")
installer=$win/package/FernhillGolf-windows-installer.exe
package=$win/package/FernhillGolf
started=${STARTED:-$(date +%s.%N)}

passed=${PASSED_BEFORE:-0}
failed=${FAILED_BEFORE:-0}
finish() {
  local elapsed
  elapsed=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }')
  echo "wine-installer-test: ${elapsed} s"
  echo "wine-installer-test: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
for f in "$installer" "$package/fernhill.exe" "$win/CMakeCache.txt"; do
  if [ ! -f "$f" ]; then
    echo "FAIL: $f is not built (scripts/windows-build.sh builds it)"
    exit 1
  fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")

# ---- What needs no Wine: the version records ---------------------------------

if [ -z "${FERNHILL_WINE_DISPLAY:-}" ]; then
  # The installer's strings, as its version record holds them (UTF-16).
  record=$(strings -el "$installer" | grep -A1 -x -E 'ProductName|ProductVersion|FileVersion|CompanyName' | paste -sd' ')
  if [[ "$record" == *"ProductName Fernhill Golf"* && "$record" == *"ProductVersion $version"* \
    && "$record" == *"FileVersion $version"* && "$record" == *"CompanyName Fernhill Golf developers"* ]]; then
    pass "the installer's version record: Fernhill Golf $version by Fernhill Golf developers"
  else
    fail "the installer's version record: [$record], want version $version"
  fi
  windres=$(command -v x86_64-w64-mingw32-windres || true)
  rc=$([ -n "$windres" ] && "$windres" -J coff -i "$package/fernhill.exe" -O rc 2>&1)
  IFS=. read -r major minor patch <<<"$version"
  if grep -qF "FILEVERSION $major, $minor, $patch, 0" <<<"$rc" \
    && grep -qF "VALUE \"ProductVersion\", \"$version\"" <<<"$rc"; then
    pass "the program's version record: $version"
  else
    fail "the program's version record does not say $version"
  fi
fi

if ! find_wine_and_tools "the installer is not run" xvfb-run xdotool; then
  finish
  exit $?
fi
if [ -z "${FERNHILL_WINE_DISPLAY:-}" ]; then
  FERNHILL_WINE_DISPLAY=1 PASSED_BEFORE=$passed FAILED_BEFORE=$failed STARTED=$started \
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No runtime installers pop up, and Wine makes no menu entries of the host's.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$work/home
mkdir -p "$HOME"
cleanup() {
  "$wineserver" -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

prepare_prefix
drive=$WINEPREFIX/drive_c
profile="$drive/users/$(id -un)"
appdata="$profile/AppData/Roaming"
save="$appdata/Fernhill Golf/fernhillgolf"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\FernhillGolf'

# Runs a Windows program to its end; an uninstaller goes on from a copy of
# itself in the temporary folder (~nsuN.tmp\Un.exe), which is waited for too
# (up to 60 s). The prefix's server stays up, so it cannot be asked.
uninstaller_running() {
  local p
  for p in $(pgrep -f 'nsu[^ ]*[.]tmp.Un[.]exe'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
run_to_end() {
  timeout 120 "$wine" "$@" >"$work/run.out" 2>&1
  local status=$? i
  for ((i = 0; i < 600; ++i)); do
    uninstaller_running || break
    sleep 0.1
  done
  return $status
}
# The value of the uninstall entry under ROOT (HKLM or HKCU), or nothing.
entry() { "$wine" reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z]* *//p"; }
# The names of the files in a folder, sorted, on one line.
listing() { (cd "$1" 2>/dev/null && ls -A | sort | tr '\n' ' '); }

# ---- For all users -------------------------------------------------------------

if run_to_end "$installer" /S /AllUsers /DesktopShortcut; then
  pass "the silent install for all users ended with status 0"
else
  fail "the silent install for all users: status $?: $(tail -n 3 "$work/run.out")"
fi
installed="$drive/Program Files/Fernhill Golf"
want="$(cd "$package" && ls -A | grep -vx FernhillHandheldSetup.exe) installed.txt Uninstall.exe"
want=$(tr ' ' '\n' <<<"$want" | sort | tr '\n' ' ')
if [ "$(listing "$installed")" = "$want" ]; then
  pass "Program Files\\Fernhill Golf holds the package (the handheld's launcher left out), the mark and the uninstaller"
else
  fail "Program Files\\Fernhill Golf holds [$(listing "$installed")], want [$want]"
fi
start_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Fernhill Golf.lnk"
desktop="$drive/users/Public/Desktop/Fernhill Golf.lnk"
for link in "$start_menu" "$desktop"; do
  # A shortcut names its target (the last item of its path) and its icon,
  # both the installed program.
  if [ -f "$link" ] && strings -el "$link" | grep -qx 'fernhill.exe' \
    && strings -el "$link" | grep -qF 'C:\Program Files\Fernhill Golf\fernhill.exe'; then
    pass "the shortcut $(basename "$(dirname "$link")")\\Fernhill Golf starts the installed program with its icon"
  else
    fail "no shortcut $link to the installed program and its icon"
  fi
done
name=$(entry HKLM DisplayName)
shown=$(entry HKLM DisplayVersion)
uninstall=$(entry HKLM UninstallString)
if [ "$name" = "Fernhill Golf" ] && [ "$shown" = "$version" ] \
  && [ "$uninstall" = '"C:\Program Files\Fernhill Golf\Uninstall.exe" /AllUsers' ]; then
  pass "the system's list of programs: \"$name\" $shown, uninstalled by $uninstall"
else
  fail "the uninstall entry: name [$name], version [$shown], uninstaller [$uninstall]"
fi

# The installed game, started from its place: the course menu is chosen with
# select until the first save comes (New Game, then the first course).
( timeout 120 "$wine" 'C:\Program Files\Fernhill Golf\fernhill.exe' >"$work/game.out" 2>&1; echo $? >"$work/game.status" ) &
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Fernhill Golf$' 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
  fail "the installed program made no window: $(tail -n 3 "$work/game.out" 2>/dev/null)"
else
  sleep 3
  for ((i = 0; i < 30; ++i)); do
    [ -s "$save" ] && break
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key Return
    sleep 1
  done
  sleep 1
  if [ -n "${FERNHILL_WINE_KEEP:-}" ] && command -v import >/dev/null 2>&1; then
    import -window "$window" "png:$FERNHILL_WINE_KEEP/installed-game.png" 2>/dev/null
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key alt+F4
  for ((i = 0; i < 200; ++i)); do
    [ -f "$work/game.status" ] && break
    sleep 0.1
  done
  if [ "$(cat "$work/game.status" 2>/dev/null)" = 0 ]; then
    pass "the installed program played and ended with status 0 when its window was closed"
  else
    fail "the installed program's exit status: $(cat "$work/game.status" 2>/dev/null || echo none)"
  fi
fi
size=$(stat -c %s "$save" 2>/dev/null || echo none)
if [ "$size" = 40 ] && [ ! -e "$installed/fernhillgolf" ]; then
  pass "the installed copy's save file (40 bytes) is in the user's application data, none beside the program"
else
  fail "the save file in the application data: $size bytes; beside the program: $(listing "$installed")"
fi
cp "$save" "$work/save-before" 2>/dev/null

if run_to_end 'C:\Program Files\Fernhill Golf\Uninstall.exe' /S; then
  pass "the silent uninstall ended with status 0"
else
  fail "the silent uninstall: status $?"
fi
if [ ! -e "$installed" ] && [ -z "$(entry HKLM DisplayName)" ] && [ ! -e "$start_menu" ] && [ ! -e "$desktop" ]; then
  pass "after the uninstall nothing is left in Program Files, no entry in the list of programs, no shortcut"
else
  fail "left after the uninstall: [$(listing "$installed")] entry [$(entry HKLM DisplayName)] $( [ -e "$start_menu" ] && echo start-menu) $( [ -e "$desktop" ] && echo desktop)"
fi
if cmp -s "$save" "$work/save-before"; then
  pass "the uninstall kept the user's save file"
else
  fail "the uninstall did not keep the user's save file"
fi

# ---- For the user alone --------------------------------------------------------

if run_to_end "$installer" /S /CurrentUser; then
  pass "the silent install for the user alone ended with status 0"
else
  fail "the silent install for the user alone: status $?"
fi
mine="$profile/AppData/Local/Programs/Fernhill Golf"
uninstall=$(entry HKCU UninstallString)
if [ -f "$mine/fernhill.exe" ] && [ -f "$mine/installed.txt" ] && [ ! -e "$installed" ] && [ -z "$(entry HKLM DisplayName)" ] \
  && [ "$uninstall" = "\"C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Fernhill Golf\\Uninstall.exe\" /CurrentUser" ]; then
  pass "the install for the user alone went to the user's Programs folder, listed for the user: $uninstall"
else
  fail "the install for the user alone: [$(listing "$mine")], uninstaller [$uninstall]"
fi
if run_to_end "$mine/Uninstall.exe" /S /RemoveUserData; then
  pass "the silent uninstall that removes the user's data ended with status 0"
else
  fail "the silent uninstall with /RemoveUserData: status $?"
fi
if [ ! -e "$mine" ] && [ -z "$(entry HKCU DisplayName)" ] && [ ! -e "$appdata/Fernhill Golf" ]; then
  pass "asked to, the uninstall removed the game, its entry and the user's save file"
else
  fail "left after the uninstall with /RemoveUserData: [$(listing "$mine")] [$(listing "$appdata/Fernhill Golf")]"
fi

finish
