// Hand-built arrangement records for the layout tests (drawing coordinates, y pointing down).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "layout/arrange.h"

namespace rw::testing {

// Records as the document operations build them for persons of size M without names or
// dates (occupying [-26, -26, 26, 26] around their centre) and families without text.
class Scene {
 public:
  ArrangeItem& person(const std::string& id, int gender, const std::string& birth = "", int x = 0,
                      int y = 0) {
    ArrangeItem& item = items_.emplace_back();
    item.kind = ArrangeKind::ind;
    item.id = id;
    item.gender = gender;
    item.birth = birth;
    item.x = x;
    item.y = y;
    item.rect = {x - 26, y - 26, x + 26, y + 26};
    byId_[id] = &item;
    return item;
  }
  ArrangeItem& family(const std::string& id, int x = 0, int y = 0) {
    ArrangeItem& item = items_.emplace_back();
    item.kind = ArrangeKind::fam;
    item.id = id;
    item.x = x;
    item.y = y;
    item.tl = -30;
    item.tr = 30;
    item.bx = x;
    item.by = y;
    byId_[id] = &item;
    return item;
  }
  void link(const std::string& ind, const std::string& fam, int type) {
    ArrangeLink l{type, byId_.at(ind), byId_.at(fam)};
    byId_.at(ind)->links.push_back(l);
    byId_.at(fam)->links.push_back(l);
  }
  ArrangeItem& operator[](const std::string& id) { return *byId_.at(id); }
  std::vector<ArrangeItem*> all() {
    std::vector<ArrangeItem*> out;
    for (ArrangeItem& item : items_) out.push_back(&item);
    return out;
  }
  void arrange() {
    auto everything = all();
    arrangeItems(everything, everything);
  }

 private:
  std::deque<ArrangeItem> items_;
  std::map<std::string, ArrangeItem*> byId_;
};

struct LinkSpec {
  const char* ind;
  const char* fam;
  int type;
};

}  // namespace rw::testing
