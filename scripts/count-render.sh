#!/usr/bin/env bash
# Counts the executed instructions of one full perspective landscape render
# at 240 x 320 and 176 x 220 over a varied test terrain, and at 240 x 320 over
# the first hole of each course seen from its tee and over every one of the
# 54 holes seen from its tee (when the host build has made the data files;
# the worst, the median and the best, every tee's figures and frame checksum
# in HOST_BUILD_DIR/render-tees.txt), of one drawing of the test terrain's maps at
# 240 x 320 (the rasteriser's region map and the filtered course map), and of
# one load of each course's first hole file as the game loads it (shape file,
# region map, ground kinds, height map, cell tables), and of each of the 18
# hole files loaded one after the other into the terrain of the one before,
# as the game loads them (the worst and the median; every file's figures and
# checksum in HOST_BUILD_DIR/render-loads.txt):
#   - on the host under callgrind (x86 instructions, and per screen pixel);
#   - on the ARMv5TE soft-float build under qemu-arm's instruction trace.
# Each count is the difference between runs of 3 and 1 renders, halved, so
# start-up (building the terrain, decoding pictures) drops out exactly. Each
# line ends with the checksum of the last frame of 3 (or of the last loaded
# terrain), which shows that a change left every pixel as it was.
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
cmake --build "$host" --target render_count framecount -j "$jobs" >/dev/null
subject="$host/course/render_count"
tees=0
if [ -f "$host/data/c0_holes_1-3" ] && [ -f "$host/data/golf0.bin" ]; then tees=1; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The scenes: the subject's arguments with F for the number of frames.
scenes=("240 320 F" "176 220 F")
if [ -f "$host/data/c0_holes_1-3" ] && [ -f "$host/data/golf0.bin" ]; then
  for c in 0 1 2; do scenes+=("240 320 F $host/data $c:0"); done
fi
scenes+=("map 240 320 F")
if [ -f "$host/data/c0_holes_1-3" ]; then
  for c in 0 1 2; do scenes+=("load F $host/data $c:0"); done
fi

label() { # the scene's arguments
  if [ "$1" = load ]; then echo "hole file load, course:hole $4"
  elif [ "$1" = map ]; then echo "$2 x $3, maps of the test terrain"
  elif [ -n "${5:-}" ]; then echo "$1 x $2, course:hole $5"
  else echo "$1 x $2, test terrain"; fi
}
pixels() { if [ "$1" = map ]; then echo $(( $2 * $3 )); else echo $(( $1 * $2 )); fi; }

count_all() { # counter subject
  local counter=$1 program=$2 scene one three sum per px
  for scene in "${scenes[@]}"; do
    one=$($counter ${scene/F/1})
    three=$($counter ${scene/F/3})
    sum=$("$program" ${scene/F/3} | sed -n 's/.*checksum //p')
    per=$(( (three - one) / 2 ))
    if [ "${scene%% *}" = load ]; then
      echo "  $(label $scene): $per instructions per load, checksum $sum"
      continue
    fi
    px=$(pixels $scene)
    echo "  $(label $scene): $per instructions per render, $(( per / px )) per pixel, checksum $sum"
  done
}

callgrind_count() { # subject arguments
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$subject" "$@" >/dev/null 2>&1
  callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}

# The redraws from the 54 tees, a count a line in tee order: summed up by
# their worst, median and best.
tees_summary() { # counts-file
  local names sorted
  names=$(for c in 1 2 3; do for h in $(seq 1 18); do echo "course $c hole $h"; done; done)
  sorted=$(paste -d: "$1" <(echo "$names") | sort -t: -k1,1n)
  echo "  240 x 320 from the 54 tees: worst $(echo "$sorted" | tail -n 1 | sed 's/:/ (/')), median $(
    echo "$sorted" | cut -d: -f1 | sed -n '27p;28p' | awk '{ s += $1 } END { printf "%d", s / 2 }'), best $(
    echo "$sorted" | head -n 1 | sed 's/:/ (/'))"
}

# Under callgrind every call of the measured function (one redraw, one
# load) of the subject's run in a mode (tees, loads) is dumped alone: a
# count a line.
callgrind_each() { # mode function calls counts-file
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$2" --dump-after="$2" \
    --callgrind-out-file="$work/$1" "$subject" "$1" "$host/data" >"$work/$1-x86-sums.txt" 2>/dev/null
  for i in $(seq 1 "$3"); do sed -n 's/^summary: //p' "$work/$1.$i"; done >"$4"
}

# The 18 loads, a count a line in file order: their worst and median.
loads_summary() { # counts-file
  local sorted
  sorted=$(paste -d: "$1" <(awk '{ print $2 }' "$work/loads-x86-sums.txt") | sort -t: -k1,1n)
  echo "  the 18 hole files loaded one after another: worst $(echo "$sorted" | tail -n 1 | sed 's/:/ (course:hole /')), median $(
    echo "$sorted" | cut -d: -f1 | sed -n '9p;10p' | awk '{ s += $1 } END { printf "%d", s / 2 }')"
}

echo "x86 (callgrind):"
count_all callgrind_count "$subject"
if [ "$tees" = 1 ]; then
  callgrind_each tees measuredRedraw 54 "$work/tees-x86.txt"
  tees_summary "$work/tees-x86.txt"
fi
if [ -f "$host/data/c0_holes_1-3" ]; then
  callgrind_each loads measuredLoad 18 "$work/loads-x86.txt"
  loads_summary "$work/loads-x86.txt"
fi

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

# The trace of a render covers the render code only: every function whose
# name belongs to the view, the terrain, the region map or the picture
# library, the helpers of their files (unnamed namespaces), and the
# compiler's helpers they may call (division has no instruction on ARMv5).
# A hole load is traced whole: it runs the shape reader, the C library's
# memory functions and the allocator too.
ranges=$(arm-linux-gnueabi-nm -C -S --defined-only "$armsubject" \
  | awk '$3 ~ /^[tTwW]$/ && $0 ~ /(Vterrain|VpolyTerrain|Vpolyn|Vilib|Vpicture|TextureForms|RayCaster)::|ray::|fernhill(MarchRay|PaintHits)|anonymous namespace|__aeabi_|__(u?div|u?mod)[sd]i3/ {
           printf "%s0x%s+0x%s", sep, $1, $2; sep = "," }')
sysroot=/usr/arm-linux-gnueabi # the cross compiler's C library, as the tests run it

qemu_count() { # subject arguments
  local filter=(-dfilter "$ranges")
  if [ "$1" = load ]; then filter=(); fi
  qemu-arm -L "$sysroot" \
    -singlestep -d exec,nochain "${filter[@]}" -D /dev/stdout "$armsubject" "$@" \
    | grep -c '^Trace'
}
arm_run() { qemu-arm -L "$sysroot" "$armsubject" "$@"; }

# Under the emulator the counting plugin counts between the subject's marker
# calls: every second stretch is a measured redraw or load.
qemu_each() { # mode counts-file
  local mark
  mark=$(arm-linux-gnueabi-nm "$armsubject" | awk '$3 == "renderCountMark" { print $1 }')
  qemu-arm -L "$sysroot" -plugin "$host/tools/framecount/libframecount.so,mark=$mark,out=$work/$1-arm-marks.txt" \
    "$armsubject" "$1" "$host/data" >"$work/$1-arm-sums.txt"
  awk '$1 == "mark" && ++n % 2 == 0 { print $2 }' "$work/$1-arm-marks.txt" >"$2"
}

# Both builds must have drawn (loaded) the same; every figure of a mode's run
# with its checksum into HOST_BUILD_DIR/render-MODE.txt.
write_each() { # mode what header
  if ! cmp -s "$work/$1-x86-sums.txt" "$work/$1-arm-sums.txt"; then
    echo "count-render: the ARM build's $2 are not the host's" >&2
    exit 1
  fi
  { echo "$3"
    paste -d' ' <(awk '{ print $2 }' "$work/$1-x86-sums.txt") "$work/$1-x86.txt" "$work/$1-arm.txt" \
      <(awk '{ print $4 }' "$work/$1-x86-sums.txt"); } >"$host/render-$1.txt"
  echo "  (every one in $host/render-$1.txt)"
}

echo "ARMv5TE soft float (qemu-arm instruction trace):"
count_all qemu_count arm_run
if [ -f "$host/data/c0_holes_1-3" ]; then
  qemu_each loads "$work/loads-arm.txt"
  loads_summary "$work/loads-arm.txt"
  write_each loads "hole loads" "# hole file (course:first hole), x86 instructions, ARM instructions, checksum of the terrain"
fi
if [ "$tees" = 1 ]; then
  qemu_each tees "$work/tees-arm.txt"
  tees_summary "$work/tees-arm.txt"
  write_each tees "tees" "# tee (course:hole from 0), x86 instructions, ARM instructions, checksum of the frame"
fi
