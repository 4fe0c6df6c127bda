# Sourced by the Wine tests: find_wine prints the Wine program to use
# (FERNHILL_WINE64 first, then the 64-bit loader, then wine64 or wine on the
# PATH) and fails when there is none; find_wineserver WINE prints the
# wineserver beside it, or the one on the PATH.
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
