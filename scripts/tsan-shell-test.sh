#!/usr/bin/env bash
# Builds the shell, its device services and their tests with ThreadSanitizer
# in build-tsan and runs only those tests (including the headless end-to-end
# run of the real program), and the game's test of size requests from the
# window thread against their application on the game thread.
#   scripts/tsan-shell-test.sh [build directory]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-tsan}
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DFERNHILL_SANITIZE=thread -DFERNHILL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target shell_tests platform_tests fernhill-demo game_thread_tests -j "${FERNHILL_JOBS:-$(nproc)}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" -R '^(shell_tests|platform_tests|game_thread_tests)$' --output-on-failure
