#!/usr/bin/env bash
# Builds the game for 64-bit Windows with Debian's mingw-w64 compilers:
# libjpeg from Debian's libjpeg-turbo sources (scripts/win-jpeg.sh), then the
# game libraries and the shell against the system's Win32 headers in WIN_DIR
# (cmake/toolchain-mingw64.cmake), with the tests that build for Windows run
# under Wine when it is installed, and the package
# WIN_DIR/package/FernhillGolf-windows.zip. The data files and the setup
# launcher come from the host build HOST_DIR, which is built first.
#   scripts/windows-build.sh [WIN_DIR [HOST_DIR]]     default: build-win, build
# FERNHILL_JOBS sets the parallelism (default: all processors).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
win=$(mkdir -p "${1:-$root/build-win}" && cd "${1:-$root/build-win}" && pwd)
host=$(mkdir -p "${2:-$root/build}" && cd "${2:-$root/build}" && pwd)
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"

generator=()
if [ ! -f "$host/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$host" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j "$jobs"

"$root/scripts/win-jpeg.sh" "$win/jpeg"

generator=()
if [ ! -f "$win/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$win" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DFERNHILL_WIN_JPEG="$win/jpeg" -DFERNHILL_HOST_BUILD="$host" \
  -DFERNHILL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The build includes check_no_float and the package.
cmake --build "$win" -j "$jobs"
if command -v wine >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ]; then
  # The tests run in a prefix of their own, made on first use.
  WINEPREFIX="$win/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    ctest --test-dir "$win" --output-on-failure -j "$jobs"
else
  echo "windows-build: wine not installed: the Windows tests are built, not run"
fi
echo "windows-build: $win/package/FernhillGolf-windows.zip"
