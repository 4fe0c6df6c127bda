#!/usr/bin/env bash
# The game's Debian package from start to end: builds it in BUILD_DIR
# (default build) with its debug package, checks both with lintian, installs
# them (apt-get, dpkg), validates the installed menu entry and AppStream
# metadata, finds the manual page, plays the installed game headless once as
# a fresh user (a new account made for the test when run as root) and checks
# that its save file lands in that user's data folder and nothing beside the
# installed data, then purges the packages (the user's save file stays) and
# checks that nothing of them is left. Any error or warning of lintian,
# desktop-file-validate or appstreamcli fails it. The packages are purged and
# the account removed on every exit, failures included. Needs root or sudo.
#   scripts/package-test.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
jobs=${FERNHILL_JOBS:-$(nproc)}
app_id=org.fernhill.golf

"$root/scripts/install-deps.sh"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
fail() { echo "package-test: $*" >&2; exit 1; }

generator=()
if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
build=$(cd "$build" && pwd)
rm -f "$build"/fernhill_*.deb "$build"/fernhill-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/fernhill_*.deb)
ddeb=$(ls "$build"/fernhill-dbgsym_*.ddeb)
echo "package-test: $deb"
dpkg-deb --field "$deb" Package Version Section Maintainer Depends
dpkg -c "$deb"
echo "package-test: $ddeb"
dpkg-deb --field "$ddeb" Package Depends Build-Ids

# The player: a new account when run as root, so that the game runs without
# any right to the installed files; else the caller with a fresh home.
home=$(mktemp -d)
chmod 755 "$home"
user=""
installed=0
cleanup() {
  local status=$?
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq fernhill fernhill-dbgsym >/dev/null 2>&1 || true
  fi
  if [ -n "$user" ]; then userdel "$user" >/dev/null 2>&1 || true; fi
  rm -rf "$home"
  exit "$status"
}
trap cleanup EXIT
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  user=fhpkg$$
  useradd --no-create-home --home-dir "$home/player" --shell /bin/sh --user-group "$user"
  install -d -o "$user" -g "$user" "$home/player"
  as_player=(runuser -u "$user" --)
else
  mkdir "$home/player"
fi
# The environment a login gives a desktop user.
player() { "${as_player[@]}" env -i HOME="$home/player" PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
  LC_ALL=C.UTF-8 "$@"; }

# lintian, as the player (it should not run as root): pedantic, with the
# informational and experimental tags shown; errors and warnings fail.
cp "$deb" "$ddeb" "$home/"
chmod 644 "$home"/*.deb "$home"/*.ddeb
player lintian --pedantic --display-info --display-experimental --show-overrides --tag-display-limit 0 \
  --fail-on error,warning "$home/$(basename "$deb")" "$home/$(basename "$ddeb")" \
  || fail "lintian found errors or warnings"
echo "package-test: lintian passed"

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
installed=1
"${sudo_cmd[@]}" dpkg -i "$ddeb" >/dev/null
game=$(player sh -c 'command -v fernhill')
[ "$game" = /usr/games/fernhill ] || fail "fernhill is '$game', not /usr/games/fernhill"
player fernhill --version
# The debug package holds the installed program's debugging information.
build_id=$(readelf -n /usr/games/fernhill | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
debug=/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -s "$debug" ] || fail "no debugging information $debug for the program's build ID '$build_id'"
[ "$(player man -w fernhill)" = /usr/share/man/man6/fernhill.6.gz ] || fail "man does not find fernhill(6)"

out=$(desktop-file-validate "/usr/share/applications/$app_id.desktop" 2>&1) \
  || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net --pedantic "/usr/share/metainfo/$app_id.metainfo.xml" \
  || fail "appstreamcli found errors or warnings"

# New Game, the first course: a round starts and the game saves it.
printf '2500 key enter\n3000 key enter\n5000 shot aim\n' > "$home/script.txt"
chmod 644 "$home/script.txt"
player sh -c 'cd "$HOME" && fernhill --headless --script "$0" --out "$HOME"' "$home/script.txt"
save="$home/player/.local/share/fernhill/fernhillgolf"
size=$(stat -c %s "$save" 2>/dev/null || echo missing)
[ "$size" = 40 ] || fail "the save file $save is $size (40 bytes expected)"
[ ! -e /usr/share/games/fernhill/fernhillgolf ] || fail "a save file was written into /usr/share/games/fernhill"
[ -s "$home/player/aim.png" ] || fail "the installed game showed no aiming screen"
echo "package-test: the save file landed in $save"

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get purge -y -qq fernhill fernhill-dbgsym >/dev/null
installed=0
for left in /usr/games/fernhill /usr/share/games/fernhill /usr/share/doc/fernhill /usr/share/man/man6/fernhill.6.gz \
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" "$debug"; do
  [ ! -e "$left" ] || fail "purging the packages left $left"
done
[ -s "$save" ] || fail "purging the package removed the user's save file"
echo "package-test: built, checked, installed, played, validated and purged"
