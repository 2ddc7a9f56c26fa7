#!/usr/bin/env bash
# Builds both builds: the page (WebAssembly, build/wasm/web) first, because the desktop shell
# compiles the page into its binary, then everything native (build/native).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs   # Debian's Emscripten runs its optimiser with the system Node.js
jobs=${JOBS:-$(nproc)}
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
