#!/usr/bin/env bash
# Builds the Debian package of Rootweaver, build/package/rootweaver_VERSION_ARCH.deb, from both
# builds (made first: the desktop program holds the page). Install it with
#   apt-get install ./build/package/rootweaver_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
rm -f build/package/rootweaver_*.deb
cpack -G DEB --config build/native/CPackConfig.cmake -B build/package > build/package.log
ls build/package/rootweaver_*.deb
