# Sourced by the Wine tests (setup/tests/wine-e2e.sh, scripts/wine-game-test.sh).
#   find_wine             prints the Wine program to use (FERNHILL_WINE64 first,
#                         then the 64-bit loader, then wine64 or wine on the
#                         PATH); fails when there is none
#   find_wineserver WINE  prints the wineserver beside it, or the one on the PATH
#   find_wine_and_tools WHAT TOOL...
#                         sets $wine and $wineserver and checks that the tools
#                         are on the PATH; else says in one line what is
#                         missing ("skipped: ...: WHAT") and returns 1
#   pass TEXT, fail TEXT  one result line; they count in $passed and $failed
#   prepare_prefix        makes the prefix $WINEPREFIX with "$wine" and keeps
#                         "$wineserver" running for the whole test (starting
#                         it for every program costs seconds); logs into
#                         $work, times from $started; exits 1 when it fails
find_wine() {
  local candidate
  for candidate in "${FERNHILL_WINE64:-}" /usr/lib/wine/wine64 /usr/lib64/wine/wine64 \
    "$(command -v wine64 2>/dev/null)" "$(command -v wine 2>/dev/null)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

find_wineserver() {
  local server
  server=$(dirname "$1")/wineserver
  [ -x "$server" ] || server=$(command -v wineserver 2>/dev/null || true)
  [ -n "$server" ] && echo "$server"
}

find_wine_and_tools() {
  local what=$1 tool
  shift
  if ! wine=$(find_wine); then
    echo "skipped: wine not installed: $what"
    return 1
  fi
  wineserver=$(find_wineserver "$wine")
  if [ -z "$wineserver" ]; then
    echo "skipped: wineserver not found beside $wine: $what"
    return 1
  fi
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool not installed: $what"
      return 1
    fi
  done
}

pass() {
  echo "PASS: $1"
  passed=$((passed + 1))
}

fail() {
  echo "FAIL: $1"
  failed=$((failed + 1))
}

prepare_prefix() {
  if ! "$wine" wineboot -i >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log"
    echo "FAIL: wineboot could not create the prefix"
    exit 1
  fi
  "$wineserver" -w
  "$wineserver" -p
  echo "prefix ready after $(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }') s"
}
