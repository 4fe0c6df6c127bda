#!/usr/bin/env bash
# The game's Debian package from start to end: builds it in BUILD_DIR
# (default build), installs it with apt-get, starts the installed program
# headless once as a fresh user and checks that its save file lands in that
# user's data folder (and nothing in the installed data), validates the
# installed menu entry and AppStream metadata, and removes the package again
# (the user's save file stays). Needs root or sudo for apt-get.
#   scripts/package-test.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
jobs=${FERNHILL_JOBS:-$(nproc)}
app_id=org.fernhill.golf

"$root/scripts/install-deps.sh"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
build=$(cd "$build" && pwd)
rm -f "$build"/fernhill_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/fernhill_*.deb)
echo "package-test: $deb"
dpkg-deb --field "$deb" Package Version Depends
dpkg -c "$deb"

home=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq fernhill >/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb"
installed=1
game=$(command -v fernhill)
[ "$game" = /usr/bin/fernhill ] || { echo "package-test: fernhill is $game, not /usr/bin/fernhill" >&2; exit 1; }
fernhill --version

# New Game, the first course: a round starts and the game saves it.
printf '2500 key enter\n3000 key enter\n5000 shot aim\n' > "$home/script.txt"
env -u XDG_DATA_HOME HOME="$home" fernhill --headless --script "$home/script.txt" --out "$home"
save="$home/.local/share/fernhill/fernhillgolf"
size=$(stat -c %s "$save" 2>/dev/null || echo missing)
if [ "$size" != 40 ]; then
  echo "package-test: the save file $save is $size (40 bytes expected)" >&2
  exit 1
fi
if [ -e /usr/share/fernhill/fernhillgolf ]; then
  echo "package-test: a save file was written into /usr/share/fernhill" >&2
  exit 1
fi
[ -s "$home/aim.png" ] || { echo "package-test: the installed game showed no aiming screen" >&2; exit 1; }
echo "package-test: the save file landed in $save"

desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq fernhill
installed=0
if [ -e /usr/bin/fernhill ] || [ -e /usr/share/fernhill ]; then
  echo "package-test: the package left files behind" >&2
  exit 1
fi
[ -s "$save" ] || { echo "package-test: removing the package removed the user's save file" >&2; exit 1; }
echo "package-test: installed, played, validated and removed"
