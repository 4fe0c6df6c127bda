#!/usr/bin/env bash
# Fetches Debian's own source packages and unpacks them with Debian's patches
# applied: apt-get source through a private list of the machine's Debian
# archive entries as deb-src, so the machine's apt configuration is left as
# it is.
#   scripts/debian-source.sh DIR PACKAGE...
# Each PACKAGE's tree lands in DIR/PACKAGE (the version dropped from its
# name); DIR/PACKAGE.version holds the version. Safe to run again: a package
# already unpacked is kept.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 DIR PACKAGE..." >&2
  exit 2
fi
dir=$(mkdir -p "$1" && cd "$1" && pwd)
shift
todo=()
for p in "$@"; do
  [ -d "$dir/$p" ] && [ -f "$dir/$p.version" ] || todo+=("$p")
done
if [ ${#todo[@]} -eq 0 ]; then exit 0; fi

work="$dir/apt-work"
rm -rf "$work"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/download"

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
  echo "debian-source: no entry of Debian's archive in /etc/apt: cannot fetch ${todo[*]}" >&2
  exit 1
fi
apt_opts=(
  -o Dir::Etc::SourceList="$work/apt/sources.list"
  -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
  -o Dir::State::Lists="$work/apt/lists"
  -o Dir::Cache="$work/apt/cache"
)
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o APT::Sandbox::User=root); fi
echo "debian-source: fetching Debian's source of ${todo[*]}"
apt-get "${apt_opts[@]}" update -qq
(cd "$work/download" && apt-get "${apt_opts[@]}" source --download-only -qq "${todo[@]}")
for p in "${todo[@]}"; do
  dsc=$(ls "$work/download/${p}"_*.dsc | head -n 1)
  rm -rf "${dir:?}/$p"
  dpkg-source -x "$dsc" "$dir/$p" >/dev/null
  basename "$dsc" .dsc | sed "s/^${p}_//" >"$dir/$p.version"
done
rm -rf "$work"
