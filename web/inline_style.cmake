# Writes the page's index.html with its style sheet inlined: the <link> to style.css becomes a
# <style> element holding the sheet. The browser then styles and lays out the page once, as soon
# as the markup arrives, instead of waiting for a second file and laying out the unstyled page
# meanwhile.
#   cmake -DINDEX=... -DSTYLE=... -DOUT=... -P inline_style.cmake
file(READ "${INDEX}" page)
file(READ "${STYLE}" sheet)
set(link "<link rel=\"stylesheet\" href=\"style.css\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "inline_style: ${INDEX} has no ${link}")
endif()
string(REPLACE "${link}" "<style>\n${sheet}</style>" page "${page}")
file(WRITE "${OUT}.tmp" "${page}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
