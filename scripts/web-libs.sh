#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's own source
# packages (scripts/debian-source.sh) with Debian's emscripten (emcmake):
# SDL2 (window, input, gamepads and sound in the page), libjpeg (the
# pictures' JPEG data, libjpeg 6b interface, no SIMD), zlib and libpng (the
# host's PNG files). Static libraries into DIR/lib, headers into
# DIR/include.
#   scripts/web-libs.sh DIR
# Safe to run again: a library already built is kept.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${FERNHILL_JOBS:-$(nproc)}
# Debian's emscripten runs its tools with Debian's python and node.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# The change SDL2's browser gamepads need (web-libs-sdl2.patch, below); a
# library built without this very change is built again.
sdl_patch="$(cd "$(dirname "$0")" && pwd)/web-libs-sdl2.patch"

want=()
if [ ! -f "$dir/lib/libSDL2.a" ] || ! cmp -s "$sdl_patch" "$dir/lib/libSDL2.patch"; then want+=(libsdl2); fi
[ -f "$dir/lib/libjpeg.a" ] || want+=(libjpeg-turbo)
[ -f "$dir/lib/libz.a" ] || want+=(zlib)
[ -f "$dir/lib/libpng16.a" ] || want+=(libpng1.6)
if [ ${#want[@]} -eq 0 ]; then
  echo "web-libs: $dir is ready"
  exit 0
fi
"$(dirname "$0")/debian-source.sh" "$dir/source" "${want[@]}"

generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
build() { # NAME SOURCE TARGET CMAKE-OPTION...
  local name=$1 source=$2 target=$3
  shift 3
  echo "web-libs: building $name $(cat "$dir/source/$name.version") with emcc"
  emcmake cmake -S "$source" -B "$dir/trees/$name" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir" "$@" >"$dir/trees/$name.log" 2>&1 \
    || { tail -n 30 "$dir/trees/$name.log" >&2; exit 1; }
  cmake --build "$dir/trees/$name" -j "$jobs" --target "$target" >>"$dir/trees/$name.log" 2>&1 \
    || { tail -n 30 "$dir/trees/$name.log" >&2; exit 1; }
}
mkdir -p "$dir/trees" "$dir/include" "$dir/lib"

if [[ " ${want[*]} " == *" libsdl2 "* ]]; then
  # The page's own video (a 2-D canvas: no OpenGL, so no WebGL), events,
  # audio and gamepads; no threads (the program's threads take turns in the
  # page, platform/web/). Its browser gamepads report a pad's axes at the
  # first update after it is opened, as SDL's other backends do, so that the
  # first push of a stick is not taken for the stick's rest (the patch is
  # applied once, also to a source unpacked before).
  if ! patch -d "$dir/source/libsdl2" -p1 -R --dry-run --quiet <"$sdl_patch" >/dev/null 2>&1; then
    patch -d "$dir/source/libsdl2" -p1 --quiet <"$sdl_patch"
  fi
  build libsdl2 "$dir/source/libsdl2" SDL2-static -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF
  cp "$dir/trees/libsdl2/libSDL2.a" "$dir/lib/"
  cp "$sdl_patch" "$dir/lib/libSDL2.patch"
  mkdir -p "$dir/include/SDL2"
  cp "$dir/source/libsdl2/include/"*.h "$dir/include/SDL2/"
  cp "$dir/trees/libsdl2/include/SDL2/"*.h "$dir/include/SDL2/" 2>/dev/null || true
  cp "$dir/trees/libsdl2/include-config-release/SDL2/"*.h "$dir/include/SDL2/" 2>/dev/null || true
fi
if [[ " ${want[*]} " == *" libjpeg-turbo "* ]]; then
  # CMake's type-size checks misread emcc's output: wasm32's sizes are given.
  build libjpeg-turbo "$dir/source/libjpeg-turbo" jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_JPEG7=OFF -DWITH_ARITH_DEC=ON \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  cp "$dir/trees/libjpeg-turbo/libjpeg.a" "$dir/lib/"
  cp "$dir/trees/libjpeg-turbo/jconfig.h" "$dir/source/libjpeg-turbo/jpeglib.h" \
    "$dir/source/libjpeg-turbo/jmorecfg.h" "$dir/source/libjpeg-turbo/jerror.h" "$dir/include/"
fi
if [[ " ${want[*]} " == *" zlib "* ]]; then
  # Debian's zlib source builds with its own makefiles; its few files are
  # compiled here directly, as its configure would for a static library.
  echo "web-libs: building zlib $(cat "$dir/source/zlib.version") with emcc"
  mkdir -p "$dir/trees/zlib"
  cp "$dir/source/zlib/zconf.h.in" "$dir/trees/zlib/zconf.h"
  objects=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
    uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$dir/trees/zlib" -c "$dir/source/zlib/$c.c" \
      -o "$dir/trees/zlib/$c.o" &
    objects+=("$dir/trees/zlib/$c.o")
    if [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; then wait -n; fi
  done
  wait
  for o in "${objects[@]}"; do [ -f "$o" ] || { echo "web-libs: zlib did not compile" >&2; exit 1; }; done
  emar rcs "$dir/lib/libz.a" "${objects[@]}"
  cp "$dir/trees/zlib/zconf.h" "$dir/source/zlib/zlib.h" "$dir/include/"
fi
if [[ " ${want[*]} " == *" libpng1.6 "* ]]; then
  # zlib's include folder is DIR/include: an older build's libpng headers
  # there must not stand in for the ones this build makes.
  rm -f "$dir/include/png.h" "$dir/include/pngconf.h" "$dir/include/pnglibconf.h"
  build libpng1.6 "$dir/source/libpng1.6" png_static -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_INCLUDE_DIR="$dir/include" -DZLIB_LIBRARY="$dir/lib/libz.a"
  cp "$dir/trees/libpng1.6/libpng16.a" "$dir/lib/"
  cp "$dir/source/libpng1.6/png.h" "$dir/source/libpng1.6/pngconf.h" "$dir/trees/libpng1.6/pnglibconf.h" \
    "$dir/include/"
fi
rm -rf "$dir/trees" "$dir/source"
echo "web-libs: $dir/lib holds libSDL2.a, libjpeg.a, libz.a and libpng16.a"
