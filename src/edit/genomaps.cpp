#include "edit/genomaps.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "edit/delete.h"
#include "edit/move.h"
#include "platform/services.h"

namespace rw {

namespace {

// The Position child of every element of every top-level collection: what says which sheet an
// object lies on.
template <class Visit>
void forEachPosition(GenogramDocument& doc, Visit visit) {
  for (XmlElement* collection : childElements(doc.root.get()))
    for (XmlElement* object : childElements(collection))
      if (XmlElement* position = firstChild(object, "Position")) visit(*position);
}

// Puts the GenoMap elements into the order given (a permutation of genoMaps()), each taking the
// place in the collection's content that the element at its new index held; the texts between
// them stay where they are.
void storeOrder(GenogramDocument& doc, const std::vector<XmlElement*>& order) {
  XmlElement* maps = firstChild(doc.root.get(), "GenoMaps");
  std::vector<std::size_t> slots;
  for (std::size_t i = 0; i < maps->kids.size(); ++i)
    if (maps->kids[i].isElement() && maps->kids[i].element->tag == "GenoMap") slots.push_back(i);
  // Taken out from the last slot down, the earlier slots keep their indices; put back from the
  // first slot up, each lands where a GenoMap stood.
  std::unordered_map<const XmlElement*, std::unique_ptr<XmlElement>> taken;
  for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) {
    std::unique_ptr<XmlElement> element = maps->take(*slot);
    const XmlElement* key = element.get();
    taken.emplace(key, std::move(element));
  }
  for (std::size_t i = 0; i < slots.size(); ++i) maps->insert(slots[i], std::move(taken.at(order[i])));
}

// Re-homes the objects after the first GenoMap changed from `before` to `after`.
void rehome(GenogramDocument& doc, const std::string& before, const std::string& after) {
  forEachPosition(doc, [&](XmlElement& position) {
    const std::string_view map = position.attr("GenoMap");
    if (map.empty()) position.setAttr("GenoMap", before);
    else if (map == after) position.removeAttr("GenoMap");
  });
}

// Appends a GenoMap element as a new sheet is written: the name, Zoom "100" and Position "0,0".
XmlElement& addMapElement(GenogramDocument& doc, std::string_view name) {
  return ensurePath(*doc.root, "GenoMaps")
      .append(makeElement("GenoMap", {{"Name", std::string(name)}, {"Zoom", "100"}, {"Position", "0,0"}}));
}

}  // namespace

std::vector<std::string> mapNames(const GenogramDocument& doc) {
  std::vector<std::string> names;
  for (const XmlElement* map : doc.genoMaps()) names.emplace_back(map->attr("Name"));
  if (names.empty()) names.push_back(doc.activeMap());
  return names;
}

bool isMapName(const GenogramDocument& doc, std::string_view name) {
  const std::vector<std::string> names = mapNames(doc);
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string nextMapName(const GenogramDocument& doc) {
  const std::vector<std::string> names = mapNames(doc);
  for (std::size_t number = names.size() + 1;; ++number) {
    std::string name = "GenoMap" + std::to_string(number);
    if (std::find(names.begin(), names.end(), name) == names.end()) return name;
  }
}

XmlElement& appendMap(GenogramDocument& doc, std::string_view name) {
  if (doc.genoMaps().empty()) addMapElement(doc, doc.firstMapName());
  return addMapElement(doc, name);
}

std::vector<int> peoplePerMap(const GenogramDocument& doc, const std::vector<std::string>& names) {
  // Counted by the name as written (views into the tree); people without one lie on the first map.
  std::unordered_map<std::string_view, int> counts;
  for (const XmlElement* person : doc.people()) {
    const XmlElement* position = firstChild(person, "Position");
    ++counts[position ? position->attr("GenoMap") : std::string_view()];
  }
  const std::string first = doc.firstMapName();
  auto countOf = [&](std::string_view name) {
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
  };
  std::vector<int> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(countOf(name) + (name == first ? countOf({}) : 0));
  return out;
}

bool isAcceptableMapName(const GenogramDocument& doc, std::string_view from, std::string_view to) {
  if (trimWhiteSpace(to).empty() || to == from) return false;
  return !isMapName(doc, to);
}

bool renameMap(GenogramDocument& doc, std::string_view from, std::string_view to) {
  if (!isMapName(doc, from) || !isAcceptableMapName(doc, from, to)) return false;
  const bool wasActive = doc.activeMap() == from;
  // The implicit GenoMap of a document without GenoMap elements is written out under the new
  // name, so that its objects (which name no GenoMap) stay on the sheet that is shown.
  if (doc.genoMaps().empty()) addMapElement(doc, from);
  forEachPosition(doc, [&](XmlElement& position) {
    if (position.attr("GenoMap") == from) position.setAttr("GenoMap", to);
  });
  for (XmlElement* bookmark : doc.list("Bookmarks", "Bookmark"))
    if (bookmark->attr("GenoMap") == from) bookmark->setAttr("GenoMap", to);
  for (XmlElement* map : doc.genoMaps())
    if (map->attr("Name") == from) map->setAttr("Name", to);
  if (wasActive) doc.activeMap(to);
  return true;
}

std::optional<MapOrder> mapOrderNamed(std::string_view name) {
  if (name == "left") return MapOrder::left;
  if (name == "right") return MapOrder::right;
  if (name == "name") return MapOrder::name;
  if (name == "size") return MapOrder::size;
  return std::nullopt;
}

namespace {

// The index of the active GenoMap among the GenoMap elements; nothing when it is none of them.
std::optional<std::size_t> activeIndex(const GenogramDocument& doc, const std::vector<XmlElement*>& maps) {
  const std::string active = doc.activeMap();
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (maps[i]->attr("Name") == active) return i;
  return std::nullopt;
}

}  // namespace

bool canOrderMaps(const GenogramDocument& doc, MapOrder how) {
  const std::vector<XmlElement*> maps = doc.genoMaps();
  const std::optional<std::size_t> active = activeIndex(doc, maps);
  switch (how) {
    case MapOrder::left: return active && *active > 0;
    case MapOrder::right: return active && *active + 1 < maps.size();
    case MapOrder::name:
    case MapOrder::size: return maps.size() >= 2;
  }
  return false;
}

void orderMaps(GenogramDocument& doc, MapOrder how) {
  if (!canOrderMaps(doc, how)) return;
  std::vector<XmlElement*> order = doc.genoMaps();
  const std::string firstBefore(order.front()->attr("Name"));
  switch (how) {
    case MapOrder::left: {
      const std::size_t at = *activeIndex(doc, order);
      std::swap(order[at], order[at - 1]);
      break;
    }
    case MapOrder::right: {
      const std::size_t at = *activeIndex(doc, order);
      std::swap(order[at], order[at + 1]);
      break;
    }
    case MapOrder::name: {
      std::vector<std::string> names;
      for (const XmlElement* map : order) names.emplace_back(map->attr("Name"));
      const std::vector<int> ranks = platform::services().collation->ranks(names, {.numeric = true});
      std::vector<std::size_t> indices(order.size());
      std::iota(indices.begin(), indices.end(), 0);
      std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
      std::vector<XmlElement*> sorted;
      for (std::size_t i : indices) sorted.push_back(order[i]);
      order = std::move(sorted);
      break;
    }
    case MapOrder::size: {
      std::vector<std::string> names;
      for (const XmlElement* map : order) names.emplace_back(map->attr("Name"));
      const std::vector<int> people = peoplePerMap(doc, names);
      std::unordered_map<const XmlElement*, int> size;
      for (std::size_t i = 0; i < order.size(); ++i) size[order[i]] = people[i];
      std::stable_sort(order.begin(), order.end(), [&](const XmlElement* a, const XmlElement* b) { return size[a] > size[b]; });
      break;
    }
  }
  const std::string firstAfter(order.front()->attr("Name"));
  if (firstAfter != firstBefore) rehome(doc, firstBefore, firstAfter);
  storeOrder(doc, order);
}

void deleteMap(GenogramDocument& doc, std::string_view name) {
  const std::vector<std::string> names = mapNames(doc);
  if (names.size() < 2 || std::find(names.begin(), names.end(), name) == names.end()) return;
  deleteObjects(doc, keysDrawnOn(doc, name));
  XmlElement* maps = firstChild(doc.root.get(), "GenoMaps");
  for (XmlElement* map : childElements(maps, "GenoMap"))
    if (map->attr("Name") == name) removeChild(*maps, map);
  for (const std::string& other : names)
    if (other != name) {
      doc.activeMap(other);
      break;
    }
}

}  // namespace rw
