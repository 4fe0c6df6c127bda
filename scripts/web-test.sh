#!/usr/bin/env bash
# The browser build's test: the site of scripts/web-build.sh in Debian's
# Chromium, driven by playwright-core (npm, pinned in web/tests), served
# from loopback by python3's plain file server, held to the headless host of
# the host build HOST_DIR (web/tests/browser-test.mjs). Its screenshots
# and figures are left in DIR/browser-test.
#   scripts/web-test.sh [DIR [HOST_DIR]]     default: build-web, build
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
web=$(cd "${1:-$root/build-web}" && pwd)
host=$(cd "${2:-$root/build}" && pwd)
if [ ! -f "$web/site/index.html" ]; then
  echo "web-test: no site in $web (scripts/web-build.sh makes it)" >&2
  exit 2
fi
if [ ! -x "$host/data/fernhill" ] || [ ! -x "$host/tools/autoplay/autoplay" ]; then
  echo "web-test: $host has no built game program and autoplayer (scripts/test.sh builds them)" >&2
  exit 2
fi
"$root/scripts/install-deps.sh" --web

work="$web/browser-test"
mkdir -p "$work"
cp "$root/web/tests/package.json" "$root/web/tests/package-lock.json" "$work/"
# The driver, exactly as the lock file pins it.
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/web/tests/browser-test.mjs" --site "$web/site" --host "$host" --work "$work"
