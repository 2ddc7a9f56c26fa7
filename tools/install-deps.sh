#!/usr/bin/env bash
# Installs everything the two builds, the shell and the tests need on Debian 12 (run as root).
# Safe to run again: apt-get and npm ci only do what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libssl-dev libicu-dev libsqlite3-dev libfreetype-dev fonts-liberation2
  librsvg2-dev librsvg2-bin libxml2-utils libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev webp-pixbuf-loader
  poppler-utils inkscape file
  libgtk-4-dev libwebkitgtk-6.0-dev
  emscripten
  chromium xvfb xauth dbus-x11 x11-utils x11-apps xdotool
  unzip zip python3 python3-cryptography
  dpkg-dev desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin man-db
  clang libclang-rt-14-dev
  graphviz time
)
# Node.js and npm: Debian's nodejs unless a newer one is already installed.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ -f "$here/package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
