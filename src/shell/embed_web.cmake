# Bundles the page's files into OUT_DIR/web.gresource (GResource, prefix /app).
# Arguments: WEB_DIR, PLACEHOLDER_DIR, OUT_DIR, COMPILER (glib-compile-resources).
# The bundle is only replaced when its contents changed, so an unchanged page relinks nothing.
# OUT_DIR/bundled-from names the folder the bundle was made from (the install checks it).
if(EXISTS "${WEB_DIR}/index.html")
  set(source "${WEB_DIR}")
else()
  set(source "${PLACEHOLDER_DIR}")
endif()

file(GLOB_RECURSE files RELATIVE "${source}" LIST_DIRECTORIES false "${source}/*")
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/app\">\n")
foreach(file IN LISTS files)
  string(REPLACE "&" "&amp;" escaped "${file}")
  string(REPLACE "<" "&lt;" escaped "${escaped}")
  string(REPLACE ">" "&gt;" escaped "${escaped}")
  string(APPEND xml "    <file>${escaped}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")

file(WRITE "${OUT_DIR}/web.gresource.xml" "${xml}")
execute_process(
  COMMAND "${COMPILER}" "--sourcedir=${source}" "--target=${OUT_DIR}/web.gresource.new"
          "${OUT_DIR}/web.gresource.xml"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "glib-compile-resources failed on ${source}")
endif()
file(COPY_FILE "${OUT_DIR}/web.gresource.new" "${OUT_DIR}/web.gresource" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_DIR}/web.gresource.new")
file(WRITE "${OUT_DIR}/bundled-from" "${source}")
