#!/usr/bin/env bash
# Builds libjpeg for 64-bit Windows into DIR from Debian's own source package
# of libjpeg-turbo (Debian has no mingw-w64 libjpeg package): the source is
# fetched and unpacked by scripts/debian-source.sh (Debian's patches applied)
# and built as a static library with the mingw-w64 cross compiler, with the
# libjpeg 6b interface the game uses.
#   scripts/win-jpeg.sh DIR
# Afterwards DIR/include holds jpeglib.h and its companions and DIR/lib
# libjpeg.a. Safe to run again.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$1" && cd "$1" && pwd)
if [ -f "$dir/lib/libjpeg.a" ] && [ -f "$dir/include/jpeglib.h" ]; then
  echo "win-jpeg: $dir is ready"
  exit 0
fi
jobs=${FERNHILL_JOBS:-$(nproc)}
work="$dir/work"
rm -rf "$work"
"$(dirname "$0")/debian-source.sh" "$work/source" libjpeg-turbo
dsc="libjpeg-turbo_$(cat "$work/source/libjpeg-turbo.version").dsc"

echo "win-jpeg: building $(basename "$dsc" .dsc) with x86_64-w64-mingw32-gcc"
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$work/source/libjpeg-turbo" -B "$work/build" "${generator[@]}" \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_ARITH_DEC=ON >"$work/configure.log" 2>&1
cmake --build "$work/build" -j "$jobs" --target jpeg-static >"$work/build.log"
mkdir -p "$dir/include" "$dir/lib"
cp "$work/build/libjpeg.a" "$dir/lib/libjpeg.a"
cp "$work/build/jconfig.h" "$work/source/libjpeg-turbo/jpeglib.h" "$work/source/libjpeg-turbo/jmorecfg.h" \
  "$work/source/libjpeg-turbo/jerror.h" "$dir/include/"
rm -rf "$work"
echo "win-jpeg: $dir/lib/libjpeg.a and its headers are ready"
