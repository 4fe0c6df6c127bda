#!/usr/bin/env bash
# Random cameras on every hole of the three courses, each view of the
# landscape compared with the step-by-step model and drawn both after other
# views and on a freshly loaded terrain (view_sweep, course/tests/CameraSweep.h):
# on the host build and on the ARMv5TE build under qemu-arm, the hole files
# shared out among FERNHILL_JOBS processes. Any differing pixel fails.
#   scripts/view-sweep.sh [CAMERAS_PER_HOLE [HOST_BUILD_DIR [ARM_BUILD_DIR]]]
# CAMERAS_PER_HOLE defaults to 1200 (64,800 views on each build); the
# seed is FERNHILL_SWEEP_SEED (26). The ARM build is left out when the cross
# compiler or qemu-arm is missing, or with FERNHILL_SWEEP_HOST_ONLY=1.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cameras=${1:-1200}
host=$(realpath -m "${2:-$root/build}")
arm=$(realpath -m "${3:-$root/build-arm}")
jobs=${FERNHILL_JOBS:-$(nproc)}
seed=${FERNHILL_SWEEP_SEED:-26}

if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$host" --target view_sweep game_data -j "$jobs" >/dev/null
data="$host/data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One hole file's sweep; its output, then its exit status on a line.
sweep_file() { # output program...
  local out=$1
  shift
  "$@" >"$out" 2>&1 && echo 0 >>"$out" || echo $? >>"$out"
}

sweep() { # label program...
  local label=$1 start=$SECONDS running=0 f
  shift
  local files=()
  for c in 0 1 2; do for f in 0 1 2 3 4 5; do files+=("$c:$f"); done; done
  for f in "${files[@]}"; do
    sweep_file "$work/$f.txt" "$@" "$data" "$cameras" "$seed" "$f" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
  local views=0 differ=0 failed=0
  for f in "${files[@]}"; do
    local out="$work/$f.txt"
    grep -v -e '^total' -e '^[0-9]*$' "$out" | grep -v ' 0 differ' || true
    local line
    line=$(grep '^total' "$out" || echo "total: 0 views, 1 differ")
    views=$((views + $(echo "$line" | sed 's/total: \([0-9]*\) views.*/\1/')))
    differ=$((differ + $(echo "$line" | sed 's/.* \([0-9]*\) differ.*/\1/')))
    [ "$(tail -n 1 "$out")" = 0 ] || failed=1
  done
  echo "$label: $views views, $differ differ ($((SECONDS - start)) s)"
  [ "$failed" = 0 ] && [ "$differ" = 0 ]
}

status=0
sweep "host" "$host/course/view_sweep" || status=1

if [ "${FERNHILL_SWEEP_HOST_ONLY:-0}" = 1 ] || ! command -v arm-linux-gnueabi-g++ >/dev/null \
  || ! command -v qemu-arm >/dev/null; then
  echo "ARM: left out (cross compiler or qemu-arm missing, or FERNHILL_SWEEP_HOST_ONLY=1)"
  exit $status
fi
"$root/scripts/arm-sysroot.sh" "$arm/sysroot" >/dev/null
if [ ! -f "$arm/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$arm" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armel.cmake" \
    -DFERNHILL_ARM_SYSROOT="$arm/sysroot" -DFERNHILL_GAME_ONLY=ON -DFERNHILL_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$arm" --target view_sweep -j "$jobs" >/dev/null
sweep "ARMv5TE under qemu-arm" qemu-arm -L /usr/arm-linux-gnueabi "$arm/course/view_sweep" || status=1
exit $status
