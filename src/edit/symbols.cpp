/*
 * newSymbol builds a SpecialSymbol or Secret element with a fresh ID and a rounded Position offset
 * from the person, sets the given map on it, and appends it to the matching collection.
 */
#include "edit/symbols.h"

#include "edit/positions.h"

namespace rw {

XmlElement* newSymbol(GenogramDocument& doc, std::string_view kind, Point personPosition, std::string_view map) {
  std::unique_ptr<XmlElement> symbol;
  Point at;
  std::string_view collection;
  if (kind == "Immigration" || kind == "MultipleCultures") {
    symbol = makeElement("SpecialSymbol", {{"ID", doc.newId("SpecialSymbol", "SpecialSymbols", "SpecialSymbol")},
                                           {"Symbol", std::string(kind)},
                                           {"Color", "#000000"}});
    // For example, a person at (300,200) puts a special symbol at (350,200) and a secret at
    // (250,210), each then rounded.
    at = {personPosition.x + 50, personPosition.y};
    collection = "SpecialSymbols";
  } else if (kind == "Secret") {
    symbol = makeElement("Secret", {{"ID", doc.newId("Secret", "Secrets", "Secret")}, {"Color", "#000000"}});
    at = {personPosition.x - 50, personPosition.y + 10};
    collection = "Secrets";
  } else {
    return nullptr;
  }
  XmlElement& position = symbol->append(makeElement("Position", {}, formatPoint(gridPoint(at))));
  // The map is used as given, without the fallback to the active map that shapes and entities use.
  setMapAttribute(doc, position, map);
  return &doc.coll(collection).append(std::move(symbol));
}

}  // namespace rw
