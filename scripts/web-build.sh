#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten: SDL2, libjpeg,
# zlib and libpng from Debian's sources (scripts/web-libs.sh), then the game
# program as WebAssembly (cmake/toolchain-emscripten.cmake) and the site in
# DIR/site: index.html, the program, its data files, the icons, the web app
# manifest and the service worker. The data files and icons come from the
# host build HOST_DIR, which is built first.
#   scripts/web-build.sh [DIR [HOST_DIR]]     default: build-web, build
# Serve DIR/site from any static file server, for example
#   python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8000
# FERNHILL_JOBS sets the parallelism (default: all processors).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
host=$(mkdir -p "${2:-$root/build}" && cd "${2:-$root/build}" && pwd)
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" --web
# Debian's emscripten runs its tools with Debian's python and node modules.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

generator=()
if [ ! -f "$host/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$host" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host" -j "$jobs" --target data_manifest desktop_icons

"$root/scripts/web-libs.sh" "$web/libs"

generator=()
if [ ! -f "$web/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$web" "${generator[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-emscripten.cmake" \
  -DFERNHILL_WEB_LIBS="$web/libs" -DFERNHILL_HOST_BUILD="$host" \
  -DFERNHILL_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
# The build includes check_no_float over the game libraries' WebAssembly.
cmake --build "$web" -j "$jobs"
echo "web-build: $web/site"
