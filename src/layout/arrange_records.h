#pragma once

// The arrangement records of a GenoMap: one ArrangeItem per person and family on the map, built
// from the element tree, for AutoArrange and for the layout checker.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout/arrange.h"
#include "model/document.h"

namespace rw {

// A document coordinate as a whole number within the limit (0 for NaN), truncated.
int clampedCoordinate(double v);

// Persons then families of a map, in document order, with an index from identifier to record
// (the first record of an identifier wins). Records hold drawing coordinates (document y negated).
struct MapRecords {
  std::deque<ArrangeItem> items;      // stable addresses: links point into it
  std::vector<XmlElement*> elements;  // the element of each record, same order
  std::size_t personCount = 0;
  std::unordered_map<std::string_view, ArrangeItem*> byId;

  ArrangeItem* find(std::string_view id) const;
  std::vector<ArrangeItem*> all();
};

// The records of a map without links. A family record carries its centre and couple line; its
// stored children's line is not read (the arrangement makes its own).
MapRecords mapRecords(const GenogramDocument& doc, const std::string& map);

// The link a PedigreeLink element stands for, when both its ends have records.
std::optional<ArrangeLink> recordLink(const MapRecords& records, const XmlElement& link);

// The records of a map as it stands, for inspection: every family with its stored children's
// line, and every pedigree link whose ends are on the map.
MapRecords mapAsDrawn(const GenogramDocument& doc, const std::string& map);

}  // namespace rw
