#include "edit/move.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "model/values.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

// Rewrites every "x,y" pair (optionally negative integers, blanks allowed around the comma) of a
// text shifted by (dx, dy); other characters are kept as they are.
std::string shiftText(const std::string& text, double dx, double dy) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t i = 0, n = text.size();
  auto readInt = [&](std::size_t at, long long& value, std::size_t& end) {
    std::size_t j = at;
    bool negative = false;
    if (j < n && text[j] == '-') {
      negative = true;
      ++j;
    }
    if (j >= n || !std::isdigit(static_cast<unsigned char>(text[j]))) return false;
    long long v = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
      if (v < 100000000000LL) v = v * 10 + (text[j] - '0');
      ++j;
    }
    value = negative ? -v : v;
    end = j;
    return true;
  };
  while (i < n) {
    long long x = 0, y = 0;
    std::size_t afterX = 0, afterY = 0;
    bool atNumberStart = (i == 0 || !(std::isdigit(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '-'));
    if (atNumberStart && readInt(i, x, afterX)) {
      std::size_t j = afterX;
      while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
      if (j < n && text[j] == ',') {
        ++j;
        while (j < n && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (readInt(j, y, afterY)) {
          out += std::to_string(static_cast<long long>(x + dx));
          out += ',';
          out += std::to_string(static_cast<long long>(y + dy));
          i = afterY;
          continue;
        }
      }
      out.append(text, i, afterX - i);
      i = afterX;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void shiftTexts(XmlElement& e, double dx, double dy) {
  for (auto& kid : e.kids) {
    if (kid.isElement()) shiftTexts(*kid.element, dx, dy);
    else kid.text = shiftText(kid.text, dx, dy);
  }
}

}  // namespace

void shiftPositions(XmlElement& element, double dx, double dy) {
  if (XmlElement* pos = firstChild(&element, "Position")) shiftTexts(*pos, dx, dy);
}

void moveObjects(GenogramDocument& doc, const std::vector<std::string>& keys, double dx, double dy) {
  std::unordered_set<const XmlElement*> inK;
  std::unordered_map<std::string, double> oldX;  // moved individuals' x before the move
  for (const auto& key : keys) {
    FoundObject found = findObject(doc, key);
    if (!found || !inK.insert(found.object).second) continue;
    XmlElement& e = *found.object;
    if (e.tag == "Family" || !firstChild(&e, "Position")) continue;
    if (e.tag == "Twin") {
      XmlElement* pos = firstChild(&e, "Position");
      double v = 0;
      readLeadingInt(textOf(pos), v);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v + dx));
      setText(*pos, buf);
      continue;
    }
    if (e.tag == "Individual") oldX[std::string(e.attr("ID"))] = doc.pos(&e).x;
    shiftPositions(e, dx, dy);
  }

  std::unordered_map<std::string, XmlElement*> people;
  for (auto* p : doc.individuals()) people.emplace(std::string(p->attr("ID")), p);
  std::unordered_map<std::string, std::vector<std::string>> parents, children;
  for (auto* link : doc.links()) {
    std::string fam(link->attr("Family")), ind(link->attr("Individual"));
    (link->attr("PedigreeLink") == "Parent" ? parents : children)[fam].push_back(ind);
  }

  for (auto* family : doc.families()) {
    if (!firstChild(family, "Position")) continue;
    const std::string famId(family->attr("ID"));
    const std::string map = doc.mapOf(family);
    std::vector<XmlElement*> famParents;
    for (const auto& id : parents[famId]) {
      auto it = people.find(id);
      if (it != people.end() && doc.mapOf(it->second) == map) famParents.push_back(it->second);
    }
    bool allParentsMove = std::all_of(famParents.begin(), famParents.end(), [&](XmlElement* p) { return inK.count(p); });
    if (inK.count(family)) {
      if (allParentsMove) {
        shiftPositions(*family, dx, dy);
        continue;
      }
      // Only up or down, between the parents and the children.
      FamGeom g = doc.famGeom(family);
      double up = std::numeric_limits<double>::infinity();
      for (auto* p : famParents) up = std::min(up, doc.pos(p).y - halfSize(doc.sizeOf(p)) - 10 - g.c.y);
      double low = g.c.y;
      if (g.bl) low = std::min(low, g.bl->y);
      std::optional<double> down;
      for (const auto& id : children[famId]) {
        auto it = people.find(id);
        if (it == people.end() || doc.mapOf(it->second) != map) continue;
        double limit = doc.pos(it->second).y + halfSize(doc.sizeOf(it->second)) + 10 - low;
        down = down ? std::max(*down, limit) : limit;
      }
      double lower = down.value_or(-std::numeric_limits<double>::infinity());
      if (lower > up) continue;
      double step = snapToGrid(std::max(lower, std::min(up, dy)));
      if (step != 0) shiftPositions(*family, 0, step);
      continue;
    }
    bool anyMoved = false;
    FamGeom g = doc.famGeom(family);
    for (auto* p : famParents) {
      auto it = oldX.find(std::string(p->attr("ID")));
      if (it == oldX.end()) continue;
      anyMoved = true;
      double newX = doc.pos(p).x;
      if (std::abs(g.tl.x - it->second) <= std::abs(g.tr.x - it->second)) g.tl.x = newX;
      else g.tr.x = newX;
      if (g.tl.x > g.tr.x) std::swap(g.tl.x, g.tr.x);
      g.c.x = snapToGrid((g.tl.x + g.tr.x) / 2);
    }
    if (anyMoved) doc.setFamGeom(*family, g);
  }
}

}  // namespace rw
