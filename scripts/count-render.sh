#!/usr/bin/env bash
# Counts the executed instructions of one full perspective landscape render
# at 240 x 320 and 176 x 220 over a varied test terrain, and at 240 x 320 over
# the first hole of each course seen from its tee (when the host build has
# made the data files):
#   - on the host under callgrind (x86 instructions, and per screen pixel);
#   - on the ARMv5TE soft-float build under qemu-arm's instruction trace.
# Each count is the difference between runs of 3 and 1 renders, halved, so
# start-up (building the terrain, decoding pictures) drops out exactly.
#   scripts/count-render.sh [HOST_BUILD_DIR [ARM_BUILD_DIR]]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
host=$(realpath -m "${1:-$root/build}")
arm=$(realpath -m "${2:-$root/build-arm}")
jobs=${FERNHILL_JOBS:-$(nproc)}

command -v valgrind >/dev/null || { echo "count-render: valgrind is not installed" >&2; exit 2; }
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$host" --target render_count -j "$jobs" >/dev/null
subject="$host/course/render_count"

callgrind_count() { # width height frames
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$subject" "$@" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}

# The scenes: "WIDTH HEIGHT [DATA_DIR COURSE:HOLE]".
scenes=("240 320" "176 220")
if [ -f "$host/data/c0_holes_1-3" ] && [ -f "$host/data/golf0.bin" ]; then
  for c in 0 1 2; do scenes+=("240 320 $host/data $c:0"); done
fi

report() { # label one three width height
  local per=$(( ($3 - $2) / 2 ))
  echo "  $1: $per instructions per render, $(( per / ($4 * $5) )) per pixel"
}

echo "x86 (callgrind):"
for scene in "${scenes[@]}"; do
  set -- $scene
  one=$(callgrind_count "$1" "$2" 1 ${3:+"$3" "$4"})
  three=$(callgrind_count "$1" "$2" 3 ${3:+"$3" "$4"})
  report "$1 x $2, ${4:+course:hole }${4:-test terrain}" "$one" "$three" "$1" "$2"
done

if ! command -v arm-linux-gnueabi-g++ >/dev/null || ! command -v qemu-arm >/dev/null; then
  echo "ARM: cross compiler or qemu-arm missing (scripts/install-deps.sh --cross)"
  exit 0
fi
"$root/scripts/arm-sysroot.sh" "$arm/sysroot" >/dev/null
if [ ! -f "$arm/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$arm" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armel.cmake" \
    -DFERNHILL_ARM_SYSROOT="$arm/sysroot" -DFERNHILL_GAME_ONLY=ON -DFERNHILL_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$arm" --target render_count -j "$jobs" >/dev/null
armsubject="$arm/course/render_count"

# The trace covers the render code only: every function whose name belongs
# to the view, the terrain, the region map or the picture library, and the
# compiler's helpers they may call (division has no instruction on ARMv5).
ranges=$(arm-linux-gnueabi-nm -C -S --defined-only "$armsubject" \
  | awk '$3 ~ /^[tTwW]$/ && $0 ~ /(Vterrain|VpolyTerrain|Vpolyn|Vilib|Vpicture|SplitTextures)::|__aeabi_|__(u?div|u?mod)[sd]i3/ {
           printf "%s0x%s+0x%s", sep, $1, $2; sep = "," }')
sysroot=/usr/arm-linux-gnueabi # the cross compiler's C library, as the tests run it

qemu_count() { # width height frames
  qemu-arm -L "$sysroot" \
    -singlestep -d exec,nochain -dfilter "$ranges" -D /dev/stdout "$armsubject" "$@" \
    | grep -c '^Trace'
}

echo "ARMv5TE soft float (qemu-arm instruction trace):"
for scene in "${scenes[@]}"; do
  set -- $scene
  one=$(qemu_count "$1" "$2" 1 ${3:+"$3" "$4"})
  three=$(qemu_count "$1" "$2" 3 ${3:+"$3" "$4"})
  report "$1 x $2, ${4:+course:hole }${4:-test terrain}" "$one" "$three" "$1" "$2"
done
