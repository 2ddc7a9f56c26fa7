#!/bin/sh
# Rebuilds src/layout/font_tables.cpp from Liberation Sans (Debian: fonts-liberation2) with
# FreeType (Debian: libfreetype-dev). Not part of the normal build; the output is committed.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
font=${FONT:-/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf}
if [ ! -f "$font" ]; then
  echo "generate.sh: $font not found (install fonts-liberation2 or set FONT)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
${CXX:-g++} -std=c++20 -O1 -Wall -Wextra "$root/tools/fontgen/fontgen.cpp" \
  $(pkg-config --cflags --libs freetype2) -o "$work/fontgen"
"$work/fontgen" "$font" "$work/font_tables.cpp"
mv "$work/font_tables.cpp" "$root/src/layout/font_tables.cpp"
echo "wrote $root/src/layout/font_tables.cpp"
