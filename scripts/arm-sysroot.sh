#!/usr/bin/env bash
# Unpacks the ARM (armel) libraries the game links into DIR, without
# installing anything of the foreign architecture: the packages are only
# downloaded and extracted: libjpeg for the picture decoder, and libpng with
# zlib for the host program's screen shots.
#   scripts/arm-sysroot.sh DIR
# Afterwards DIR/usr/include holds the headers and
# DIR/usr/lib/arm-linux-gnueabi the libraries. Safe to run again.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$(mkdir -p "$1" && cd "$1" && pwd)
packages=(libjpeg62-turbo:armel libjpeg62-turbo-dev:armel libpng16-16:armel libpng-dev:armel zlib1g:armel
  zlib1g-dev:armel)
stamp="$dir/.unpacked"

libs=(libjpeg.a libpng16.a libz.a)
ready() {
  local lib
  for lib in "${libs[@]}"; do [ -f "$dir/usr/lib/arm-linux-gnueabi/$lib" ] || return 1; done
}

if [ -f "$stamp" ] && ready; then
  echo "arm-sysroot: $dir is ready"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# apt only knows armel packages once the architecture is registered; that
# adds package lists, it installs nothing.
if ! dpkg --print-foreign-architectures | grep -qx armel; then
  echo "arm-sysroot: registering the armel architecture for downloads"
  "${sudo_cmd[@]}" dpkg --add-architecture armel
  "${sudo_cmd[@]}" apt-get update -qq
elif ! apt-cache show libjpeg62-turbo-dev:armel libpng-dev:armel >/dev/null 2>&1; then
  "${sudo_cmd[@]}" apt-get update -qq
fi

debs="$dir/debs"
mkdir -p "$debs"
sandbox=()
if [ "$(id -u)" -eq 0 ]; then sandbox=(-o APT::Sandbox::User=root); fi
(cd "$debs" && apt-get download -qq "${sandbox[@]}" "${packages[@]}")
for deb in "$debs"/*.deb; do
  dpkg-deb -x "$deb" "$dir"
done
# jpeglib.h includes "jconfig.h", which Debian keeps in the multiarch folder.
cp "$dir/usr/include/arm-linux-gnueabi/jconfig.h" "$dir/usr/include/jconfig.h"
if ! ready; then
  echo "arm-sysroot: ${libs[*]} not all there after unpacking" >&2
  exit 1
fi
touch "$stamp"
echo "arm-sysroot: unpacked ${packages[*]} into $dir"
