#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need.
# Safe to run again: only missing packages are installed.
#   scripts/install-deps.sh          host build, tools and tests, the Debian package's checks and
#                                    the Windows build with its installer
#   scripts/install-deps.sh --cross  also the ARM soft-float cross build and its libraries
#   scripts/install-deps.sh --wine   also Wine and the X tools for the Windows programs' end-to-end tests
#   scripts/install-deps.sh --fuzz   also clang with libFuzzer and the sanitizer runtimes
#   scripts/install-deps.sh --web    also emscripten and Chromium for the browser build and its test
set -euo pipefail

want_cross=0
want_wine=0
want_fuzz=0
want_web=0
for arg in "$@"; do
  case "$arg" in
    --cross) want_cross=1 ;;
    --wine) want_wine=1 ;;
    --fuzz) want_fuzz=1 ;;
    --web) want_web=1 ;;
    --all) want_cross=1; want_wine=1; want_fuzz=1; want_web=1 ;;
    *) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
  esac
done

host_packages=(
  build-essential cmake ninja-build pkg-config perl
  googletest libgtest-dev libbenchmark-dev
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libfreetype-dev libcairo2-dev
  fonts-dejavu-core unifont
  python3-yaswfp
  xvfb xauth xdotool x11-utils openbox
  desktop-file-utils appstream
  g++-mingw-w64-x86-64
  dpkg-dev
  lintian man-db
  nsis
)
# The ARM build's own libraries (libjpeg for armel) are unpacked into the
# build tree by scripts/arm-sysroot.sh, so no foreign architecture is installed.
cross_packages=(gcc-arm-linux-gnueabi g++-arm-linux-gnueabi qemu-user googletest)
# Wine runs the setup launcher and the game program; xdotool sends keys to
# the game's window, ImageMagick's import and xwininfo take its pictures.
wine_packages=(wine wine64 xdotool imagemagick x11-utils)
# The fuzz build (scripts/fuzz.sh): Debian's clang, its fuzzer and sanitizer
# runtimes, and the symbolizer for readable reports.
fuzz_packages=(clang libclang-rt-14-dev llvm)
# The browser build (scripts/web-build.sh): Debian's emscripten, and patch
# for the change SDL2's sources get; its test (web/tests/) drives Debian's
# Chromium with playwright-core from npm, which Node.js's npm installs
# (Debian's npm only when the machine has none).
web_packages=(emscripten patch chromium)
if ! command -v npm >/dev/null 2>&1; then web_packages+=(npm); fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing() {
  local out=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      out+=("$p")
    fi
  done
  echo "${out[@]:-}"
}

packages=("${host_packages[@]}")
if [ "$want_cross" = 1 ]; then
  packages+=("${cross_packages[@]}")
fi
if [ "$want_wine" = 1 ]; then packages+=("${wine_packages[@]}"); fi
if [ "$want_fuzz" = 1 ]; then packages+=("${fuzz_packages[@]}"); fi
if [ "$want_web" = 1 ]; then packages+=("${web_packages[@]}"); fi

todo=$(missing "${packages[@]}")
if [ -n "$todo" ]; then
  echo "install-deps: installing $todo"
  "${sudo_cmd[@]}" apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends $todo
else
  echo "install-deps: everything is installed"
fi
