/*
 * Composes the two status-bar texts: countPeople gathers the active GenoMap's counts, statusLine
 * formats them through peopleStatus, and selectionStatus describes the selection and the linked
 * photos.
 */
#include "edit/genomaps.h"
#include "model/pictures.h"
#include "ui/app.h"
#include "ui/regions.h"

namespace rw::ui {

std::string peopleStatus(int onMap, std::string_view mapName, int inDocument, int families) {
  std::string s = std::to_string(onMap);
  s += " people on \xE2\x80\x9C";
  s += mapName;
  s += "\xE2\x80\x9D \xC2\xB7 ";
  s += std::to_string(inDocument);
  s += " in document \xC2\xB7 ";
  s += std::to_string(families);
  s += " families";
  return s;
}

MapCounts countPeople(const GenogramDocument& doc) {
  MapCounts counts;
  counts.map = doc.activeMap();
  counts.inDocument = static_cast<int>(doc.people().size());
  // peoplePerMap is asked about one map only, so front() is that map's count.
  counts.onMap = peoplePerMap(doc, {counts.map}).front();
  counts.families = static_cast<int>(doc.familyCount());
  return counts;
}

std::string statusLine(const MapCounts& counts) {
  return peopleStatus(counts.onMap, counts.map, counts.inDocument, counts.families);
}

std::string selectionStatus(std::size_t selected, int photosLinked) {
  std::string s;
  // With nothing selected, the selection part is left out: 0 selected and 3 photos give just "3
  // photos linked", while 2 selected and none linked give "2 selected", the separator, then
  // "Photos not linked".
  if (selected > 0) s += std::to_string(selected) + " selected \xC2\xB7 ";
  if (photosLinked > 0) s += std::to_string(photosLinked) + " photos linked";
  else s += "Photos not linked";
  return s;
}

void renderStatus(const App& app, Host& host) {
  const MapCounts counts = countPeople(app.document());
  host.setText("status", statusLine(counts));
  host.setText("status2", selectionStatus(app.selection().size(), static_cast<int>(photoLinks().size())));
}

}  // namespace rw::ui
