#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz (clang's libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, no recovery) and runs each
# target for SECONDS (default 60). Any finding (a crash, a sanitizer report,
# a leak, a hang past 10 s on one input, running out of memory) fails the run.
#   scripts/fuzz.sh [SECONDS [TARGET ...]]   targets: see fuzz/CMakeLists.txt
# Each target starts from its kept corpus (fuzz/corpus/NAME) and its kept
# findings (fuzz/findings/NAME), which run first. New inputs go to
# build-fuzz/corpus/NAME, findings to build-fuzz/findings/NAME, each
# target's log to build-fuzz/logs/NAME.log. FERNHILL_JOBS targets run at
# once (default: all processors); FERNHILL_FUZZ_DIR moves build-fuzz.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FERNHILL_FUZZ_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
jobs=${FERNHILL_JOBS:-$(nproc)}

"$root/scripts/install-deps.sh" --fuzz

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFERNHILL_SANITIZE="address;undefined;fuzzer-no-link" -DFERNHILL_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz -j "$jobs"
# The save file's and the menus' targets play on the game's data files: a normal build's
# when there is one, else made in the fuzz build (its tools under the
# sanitizers take a while).
if [ -z "${FERNHILL_GAME_DATA:-}" ] && [ -f "$root/build/data/c2_holes_16-18" ] && [ -f "$root/build/data/f16.bin" ]; then
  export FERNHILL_GAME_DATA=$root/build/data
elif [ -z "${FERNHILL_GAME_DATA:-}" ]; then
  cmake --build "$build" --target game_data game_fonts game_courses -j "$jobs"
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs"

# One target: its exit status is libFuzzer's (0 when nothing was found).
run_target() {
  local name=$1
  local program="$build/fuzz/fuzz_$name"
  local work="$build/corpus/$name" found="$build/findings/$name"
  mkdir -p "$work" "$found"
  local inputs=("$work" "$root/fuzz/corpus/$name")
  if [ -d "$root/fuzz/findings/$name" ]; then inputs+=("$root/fuzz/findings/$name"); fi
  local status=0
  "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$found/" "${inputs[@]}" >"$build/logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$name.status"
}

failed=()
for name in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$name" ]; then
    echo "fuzz: no target $name" >&2
    exit 2
  fi
  rm -f "$build/logs/$name.status"
done
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_target "$name" &
done
wait
for name in "${targets[@]}"; do
  if [ "$(cat "$build/logs/$name.status" 2>/dev/null)" = 0 ]; then status=ok; else status=FOUND; failed+=("$name"); fi
  # The last status line: executions, coverage and features reached.
  line=$(grep -E '^#[0-9]+' "$build/logs/$name.log" | tail -1 || true)
  printf 'fuzz: %-9s %s  %s\n' "$name" "$status" "$line"
done
if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "=== fuzz: $name found a fault (input in $build/findings/$name):"
    grep -E -A12 'ERROR|runtime error|Sanitizer|libFuzzer: ' "$build/logs/$name.log" | head -40
  done
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, $seconds s each, nothing found"
