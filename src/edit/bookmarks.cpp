#include "edit/bookmarks.h"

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

}  // namespace rw
