/*
 * Creates and looks up Bookmark elements in the document's Bookmarks collection and reads back
 * their zoom. newBookmark stores the scale as a whole percentage and bookmarkScale turns that text
 * back into a scale, so a scale of 1.234 is stored as 123 and read back as 1.23.
 */
#include "edit/bookmarks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/values.h"

namespace rw {

XmlElement& newBookmark(GenogramDocument& doc, std::string_view name, std::string_view map, Point centre,
                        double scale) {
  return doc.coll("Bookmarks")
      .append(makeElement("Bookmark", {{"ID", doc.newId("bookmark", "Bookmarks", "Bookmark")},
                                       {"Name", std::string(name)},
                                       {"GenoMap", std::string(map)},
                                       {"Position", formatPoint(centre)},
                                       {"Zoom", std::to_string(static_cast<long long>(roundHalfUp(scale * 100)))}}));
}

// IDs are tried before positions, so a bookmark whose ID is "2" wins over the second bookmark; an
// empty text matches no ID and also fails the number parse.
XmlElement* findBookmark(const GenogramDocument& doc, std::string_view idOrPosition) {
  const std::vector<XmlElement*> bookmarks = doc.list("Bookmarks", "Bookmark");
  for (XmlElement* bookmark : bookmarks)
    if (!idOrPosition.empty() && bookmark->attr("ID") == idOrPosition) return bookmark;
  std::size_t position = 0;
  const char* end = idOrPosition.data() + idOrPosition.size();
  // from_chars takes no sign or leading space and must consume the whole text, so "2x", " 2", "0"
  // and a number beyond the count all give null.
  const auto [stop, error] = std::from_chars(idOrPosition.data(), end, position);
  if (error != std::errc() || stop != end || position < 1 || position > bookmarks.size()) return nullptr;
  return bookmarks[position - 1];
}

double bookmarkScale(const XmlElement& bookmark) {
  const std::string zoom(trimWhiteSpace(bookmark.attr("Zoom")));
  char* end = nullptr;
  const double percent = std::strtod(zoom.c_str(), &end);
  // A Zoom of "50" gives 0.5, while "", "abc", "50%" and "0" give 1; surrounding white space is
  // trimmed first.
  if (zoom.empty() || end != zoom.c_str() + zoom.size() || !std::isfinite(percent) || percent == 0) return 1;
  return percent / 100;
}

}  // namespace rw
