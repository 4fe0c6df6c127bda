#!/usr/bin/env bash
# Builds libjpeg for 64-bit Windows into DIR from Debian's own source package
# of libjpeg-turbo (Debian has no mingw-w64 libjpeg package): the source is
# fetched with apt-get source through a private list of Debian's deb-src
# entries (the machine's apt configuration is left as it is), unpacked with
# dpkg-source -x (Debian's patches applied) and built as a static library with
# the mingw-w64 cross compiler, with the libjpeg 6b interface the game uses.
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
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/source"

# Debian's own archive entries of this machine, as deb-src.
found=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # Keep the deb822 stanzas that point at Debian's archive.
  awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian\.org/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" \
    >"$work/apt/sources.list.d/$(basename "$f")"
  [ -s "$work/apt/sources.list.d/$(basename "$f")" ] && found=1
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb [^#]*debian\.org' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$work/apt/sources.list" || true
  [ -s "$work/apt/sources.list" ] && found=1
fi
touch "$work/apt/sources.list"
if [ "$found" = 0 ]; then
  echo "win-jpeg: no entry of Debian's archive in /etc/apt: cannot fetch the libjpeg-turbo source" >&2
  exit 1
fi
apt_opts=(
  -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
)
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o APT::Sandbox::User=root); fi
echo "win-jpeg: fetching Debian's libjpeg-turbo source"
apt-get "${apt_opts[@]}" update -qq
(cd "$work/source" && apt-get "${apt_opts[@]}" source --download-only -qq libjpeg-turbo)
dsc=$(ls "$work/source"/libjpeg-turbo_*.dsc | head -n 1)
dpkg-source -x "$dsc" "$work/source/libjpeg-turbo" >/dev/null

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
