# Writes the page's service worker, OUT_DIR/service-worker.js: the build's cache name and the
# SHA-256 of every file it keeps, in front of the code of SOURCE. The cache name is made from all
# of them (and the code), so any change to the page gives a new name, and the new build replaces
# the old cache. The file is only rewritten when its text changes.
#   cmake -DSOURCE=web/service-worker.js -DOUT_DIR=... -DVERSION=... -DFILES="a;b" -P service_worker.cmake
cmake_minimum_required(VERSION 3.25)
file(SHA256 "${SOURCE}" combined)
set(entries "")
foreach(name IN LISTS FILES)
  file(SHA256 "${OUT_DIR}/${name}" digest)
  string(APPEND entries "  '${name}': '${digest}',\n")
  string(APPEND combined "${digest}")
endforeach()
string(SHA256 build "${combined}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${SOURCE}" code)
set(text "// Made by the build from web/service-worker.js.\n")
string(APPEND text "const CACHE_NAME = 'rootweaver-${VERSION}-${build}';\n")
string(APPEND text "const FILES = {\n${entries}};\n\n${code}")
set(out "${OUT_DIR}/service-worker.js")
file(WRITE "${out}.new" "${text}")
file(COPY_FILE "${out}.new" "${out}" ONLY_IF_DIFFERENT)
file(REMOVE "${out}.new")
