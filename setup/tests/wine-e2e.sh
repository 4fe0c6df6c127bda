#!/usr/bin/env bash
# End-to-end test of the setup launcher under Wine.
#   setup/tests/wine-e2e.sh <build dir>
# In a fresh Wine prefix on a private X display: registers the stand-in
# application manager under the manager's registry key, runs the launcher
# from a folder whose name holds a blank and checks the command line the
# stand-in received; without a registered manager it checks the error box
# (text, caption, OK button, error icon) and the exit code 0.
# Exits 0 when every check passed, or when Wine or xvfb-run is missing (one
# line says so).
set -u

if [ $# -ne 1 ]; then
  echo "usage: $0 <build dir>" >&2
  exit 2
fi
build=$1

# shellcheck source=../../scripts/wine-common.sh
. "$(dirname "$0")/../../scripts/wine-common.sh"

if ! find_wine_and_tools "the launcher is not run under Wine" xvfb-run; then
  exit 0
fi

# The error box needs a display: run the whole test on a private one.
if [ -z "${FERNHILL_E2E_DISPLAY:-}" ]; then
  FERNHILL_E2E_DISPLAY=1 exec xvfb-run -a "$0" "$@"
fi

programs=$build/setup
[ -f "$build/FernhillHandheldSetup.exe" ] && programs=$build
for exe in FernhillHandheldSetup.exe ManagerStandIn.exe MessageBoxProbe.exe; do
  if [ ! -f "$programs/$exe" ]; then
    echo "FAIL: $programs/$exe is not built (needs x86_64-w64-mingw32-g++)"
    exit 1
  fi
done

started=$(date +%s.%N)
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# No runtime installers for .NET or HTML pop up in the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset FERNHILL_STANDIN_LOG

cleanup() {
  "$wineserver" -k >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

passed=0
failed=0

prepare_prefix

drive=$WINEPREFIX/drive_c
manager_dir="$drive/Program Files/Fernhill Test Manager"
media_dir="$drive/Setup Media/Setup"
mkdir -p "$manager_dir" "$media_dir"
cp "$programs/ManagerStandIn.exe" "$manager_dir/CEAPPMGR.EXE"
cp "$programs/FernhillHandheldSetup.exe" "$media_dir/FernhillHandheldSetup.exe"
cp "$programs/MessageBoxProbe.exe" "$drive/MessageBoxProbe.exe"

key='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\CEAPPMGR.EXE'
manager='C:\Program Files\Fernhill Test Manager\CEAPPMGR.EXE'
launcher='C:\Setup Media\Setup\FernhillHandheldSetup.exe'
description='C:\Setup Media\Setup\setup.ini'
log=$manager_dir/standin-log.txt

register() {
  "$wine" reg add "$key" /ve /d "$1" /f >/dev/null 2>&1 || fail "reg add of the manager path $1"
}
unregister() {
  "$wine" reg delete "$key" /f >/dev/null 2>&1
}

# Runs the launcher with the given arguments and waits up to 30 s for the
# started manager's log, which appears complete at once.
run_launcher() {
  rm -f "$log"
  timeout 60 "$wine" "$launcher" "$@" >"$work/launcher.out" 2>&1
  launcher_rc=$?
  local waited=0
  while [ ! -f "$log" ] && [ "$waited" -lt 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
}

expect_log() {
  local name=$1 expected=$2
  if [ "$launcher_rc" -ne 0 ]; then
    fail "$name: launcher exit code $launcher_rc"
  elif [ ! -f "$log" ]; then
    fail "$name: the manager was not started"
  elif ! diff <(printf '%s\n' "$expected") <(tr -d '\r' <"$log") >"$work/diff" 2>&1; then
    fail "$name: the manager received another command line"
    cat "$work/diff"
  else
    pass "$name"
  fi
}

# Runs the launcher with the arguments after the first while the probe waits
# up to the first argument's seconds for the error box and presses OK.
# Records the probe's findings and the launcher's MessageBoxA call.
run_launcher_with_box() {
  local wait_seconds=$1
  shift
  rm -f "$log"
  "$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d user32.MessageBoxA /f >/dev/null 2>&1
  WINEDEBUG=+relay timeout 60 "$wine" "$launcher" "$@" >"$work/launcher.out" 2>"$work/relay.log" &
  local pid=$!
  "$wine" 'C:\MessageBoxProbe.exe' Installation "$wait_seconds" >"$work/probe.out" 2>/dev/null
  wait "$pid"
  launcher_rc=$?
  "$wine" reg delete 'HKCU\Software\Wine\Debug' /v RelayInclude /f >/dev/null 2>&1
}

expect_box() {
  local name=$1
  local text='Can not find ActiveSync. Please reinstall ActiveSync and than run this installation again.'
  local probe
  probe=$(tr -d '\r' <"$work/probe.out")
  local expected
  expected=$(printf 'box=found\ntext=[%s]\nbuttons=[OK]\nicon=yes' "$text")
  if [ "$launcher_rc" -ne 0 ]; then
    fail "$name: launcher exit code $launcher_rc"
  elif [ "$probe" != "$expected" ]; then
    fail "$name: the error box differs"
    echo "$probe"
  elif ! grep -q 'Call user32.MessageBoxA(00000000,[0-9a-f]* "'"$text"'",[0-9a-f]* "Installation",00000010)' \
    "$work/relay.log"; then
    # 0x10 is MB_OK (0) with MB_ICONERROR; the owner window is none.
    fail "$name: MessageBoxA was not called with no owner, MB_OK and MB_ICONERROR"
    grep MessageBoxA "$work/relay.log"
  elif [ -f "$log" ]; then
    fail "$name: the manager was started"
  else
    pass "$name"
  fi
}

expect_no_box() {
  local name=$1
  if [ "$launcher_rc" -ne 0 ]; then
    fail "$name: launcher exit code $launcher_rc"
  elif [ "$(tr -d '\r' <"$work/probe.out")" != "box=none" ]; then
    fail "$name: a message box appeared"
  elif grep -q 'Call user32.MessageBoxA' "$work/relay.log"; then
    fail "$name: MessageBoxA was called"
  else
    pass "$name"
  fi
}

register "$manager"

run_launcher /Install
expect_log "install from a folder with a blank" "$(
  cat <<EOF
cmdline=["$manager" "$description"]
crt argc=2
crt argv[0]=[$manager]
crt argv[1]=[$description]
shell argc=2
shell argv[0]=[$manager]
shell argv[1]=[$description]
EOF
)"

no_description="$(
  cat <<EOF
cmdline=["$manager" ]
crt argc=1
crt argv[0]=[$manager]
shell argc=1
shell argv[0]=[$manager]
EOF
)"
run_launcher
expect_log "no command line starts the manager without the description" "$no_description"
run_launcher /install
expect_log "lower-case /install is not the installation command" "$no_description"

# The longest path the 260-byte buffer holds: 259 characters and the zero.
# The stand-in's usual log beside it would pass the path limit: it logs to C:\.
long_dir="$(printf 'd%.0s' $(seq 1 120))/$(printf 'e%.0s' $(seq 1 122))"
long_manager="C:\\${long_dir//\//\\}\\CEAPPMGR.EXE"
mkdir -p "$drive/$long_dir"
cp "$programs/ManagerStandIn.exe" "$drive/$long_dir/CEAPPMGR.EXE"
register "$long_manager"
log=$drive/standin-log.txt
FERNHILL_STANDIN_LOG='C:\standin-log.txt' run_launcher /Install
expect_log "a manager path of ${#long_manager} characters" "$(
  cat <<EOF
cmdline=["$long_manager" "$description"]
crt argc=2
crt argv[0]=[$long_manager]
crt argv[1]=[$description]
shell argc=2
shell argv[0]=[$long_manager]
shell argv[1]=[$description]
EOF
)"
log=$manager_dir/standin-log.txt

register 'C:\Program Files\Fernhill Test Manager\MISSING.EXE'
run_launcher_with_box 3 /Install
expect_no_box "a missing manager file: no message, exit code 0"

register "C:\\$(printf 'x%.0s' $(seq 1 257))"
run_launcher_with_box 20 /Install
expect_box "a value of 260 characters shows the error box"

# 260 bytes of "m" stored as binary data: no terminating zero fits in the
# launcher's 260-byte buffer.
"$wine" reg add "$key" /ve /t REG_BINARY /d "$(printf '6d%.0s' $(seq 1 260))" /f >/dev/null 2>&1 || fail "reg add of a binary value"
run_launcher_with_box 20 /Install
expect_box "a value of 260 bytes without a terminating zero shows the error box"

unregister
run_launcher_with_box 20 /Install
expect_box "no manager registered shows the error box"

elapsed=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }')
echo "wine-e2e: $passed passed, $failed failed in ${elapsed} s"
echo "wine-e2e: $([ "$failed" -eq 0 ] && echo PASS || echo FAIL)"
[ "$failed" -eq 0 ]
