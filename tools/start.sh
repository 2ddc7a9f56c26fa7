#!/usr/bin/env bash
# Installs what is needed, builds both builds and opens the editor window. On a machine without
# a display it says so and serves the page on 127.0.0.1 instead, to be opened in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/native/bin/rootweaver "$@"
fi
echo "No display found: serving the editor page instead; open the address below in a browser."
echo "After one visit the browser keeps the page, which then also opens without this server."
exec node tools/serve.mjs --port "${PORT:-8480}"
