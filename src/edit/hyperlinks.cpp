/*
 * Creates and finds hyperlinked copies: a copy is a new Individual whose
 * IndividualInternalHyperlink attribute holds the real person's ID, and hyperlinkChain finds
 * copies by scanning every individual for that attribute. Both start from doc.real, so passing a
 * copy acts on its real person.
 */
#include "edit/hyperlinks.h"

#include "edit/positions.h"

namespace rw {

XmlElement* newHyperlink(GenogramDocument& doc, const XmlElement& person, std::string_view map) {
  const XmlElement* real = doc.real(&person);
  const std::string_view realId = real->attr("ID");
  // Without an ID the copy would have nothing to link to.
  if (realId.empty()) return nullptr;
  auto copy = makeElement("Individual", {{"ID", doc.newId("ind", "Individuals", "Individual")},
                                         {"IndividualInternalHyperlink", std::string(realId)}});
  copy->append(makeElement("Name")).append(makeElement("Display", {}, doc.displayName(real)));
  // The position comes from `person`, which may itself be a copy, not from the real person.
  XmlElement& position = copy->append(makeElement("Position", {}, formatPoint(doc.pos(&person))));
  setMapAttribute(doc, position, map);
  if (const XmlElement* display = firstChild(real, "Display")) copy->append(cloneElement(*display));
  return &doc.coll("Individuals").append(std::move(copy));
}

std::vector<XmlElement*> hyperlinkChain(const GenogramDocument& doc, const XmlElement& person) {
  XmlElement* real = doc.real(&person);
  std::vector<XmlElement*> chain{real};
  const std::string_view realId = real->attr("ID");
  if (realId.empty()) return chain;
  for (XmlElement* individual : doc.individuals())
    if (individual != real && individual->attr("IndividualInternalHyperlink") == realId) chain.push_back(individual);
  return chain;
}

}  // namespace rw
