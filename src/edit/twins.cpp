/*
 * Builds, retypes and removes twin groups by editing the pedigree links and the Twins collection
 * of the document. makeTwins drops empty and repeated identifiers, looks through the first
 * person's child links for a family that every person is a child of, then reuses a twin group
 * already on one of those links or creates a Twin. It marks every chosen link and finally calls
 * updateTwins on the active map. setTwinLink and unlinkTwin find their Twin through twinNamed, so
 * an identifier that names any other object is ignored.
 */
#include "edit/twins.h"

#include <algorithm>

#include "layout/arrange_document.h"
#include "model/vocabulary.h"

namespace rw {

namespace {

// The Twin whose identifier this is, with the collection it lies in.
FoundObject twinNamed(const GenogramDocument& doc, std::string_view id) {
  FoundObject found = findObject(doc, id);
  // findObject can return some other object under the identifier, so only a Twin whose ID matches
  // exactly is returned; anything else gives an empty FoundObject.
  return found && found.object->tag == "Twin" && found.object->attr("ID") == id ? found : FoundObject{};
}

// The person's child links (any type but "Parent"), in document order.
std::vector<XmlElement*> childLinks(const std::vector<XmlElement*>& links, std::string_view person) {
  std::vector<XmlElement*> out;
  for (XmlElement* link : links)
    if (link->attr("Individual") == person && !isParentLink(link->attr("PedigreeLink"))) out.push_back(link);
  return out;
}

// Each person's first child link to the family, in the order of the people; empty unless every
// person has one.
std::vector<XmlElement*> linksToFamily(const std::vector<XmlElement*>& links, const std::vector<std::string>& people,
                                       std::string_view family) {
  std::vector<XmlElement*> out;
  for (const std::string& person : people) {
    const std::vector<XmlElement*> own = childLinks(links, person);
    auto it = std::find_if(own.begin(), own.end(), [&](const XmlElement* l) { return l->attr("Family") == family; });
    // One person without a child link to this family rules the family out, and the caller then
    // tries its next candidate.
    if (it == own.end()) return {};
    out.push_back(*it);
  }
  return out;
}

}  // namespace

bool makeTwins(GenogramDocument& doc, const std::vector<std::string>& personIds, std::string_view twinLink) {
  std::vector<std::string> people;
  for (const std::string& id : personIds)
    if (!id.empty() && std::find(people.begin(), people.end(), id) == people.end()) people.push_back(id);
  if (people.size() < 2) return false;

  const std::vector<XmlElement*> links = doc.links();
  std::vector<XmlElement*> twinLinks;
  // Only the first person's families are candidates, since every person must share the family; the
  // first one in that person's link order that fits wins.
  for (const XmlElement* candidate : childLinks(links, people.front())) {
    twinLinks = linksToFamily(links, people, candidate->attr("Family"));
    if (!twinLinks.empty()) break;
  }
  if (twinLinks.empty()) return false;

  const std::string family(twinLinks.front()->attr("Family"));
  std::string twinId;
  for (const XmlElement* link : twinLinks) {
    if (!link->attr("Twin").empty()) {
      twinId = link->attr("Twin");
      break;
    }
  }
  // No chosen link carries a group yet, so a fresh identifier is made in the Twins collection.
  if (twinId.empty()) twinId = doc.newId("twin", "Twins", "Twin");
  // A group named on a link may have no element behind it; a Twin is then created under that
  // identifier with a Position child of "0", so the links never point at nothing.
  if (!doc.byId(twinId)) {
    XmlElement& twin = doc.coll("Twins").append(
        makeElement("Twin", {{"ID", twinId}, {"TwinLink", std::string(twinLink)}, {"Family", family}}));
    twin.append(makeElement("Position", {}, "0"));
  }
  for (XmlElement* link : twinLinks) link->setAttr("Twin", twinId);
  // Runs after the links are marked so that the markers are centred over the full group, including
  // a newly joined sibling.
  updateTwins(doc, doc.activeMap());
  return true;
}

void setTwinLink(GenogramDocument& doc, std::string_view twinId, std::string_view twinLink) {
  // Any other text is rejected before the lookup, so the Twin is left unchanged.
  if (twinLink != "Fraternal" && twinLink != "Identical" && twinLink != "Unknown") return;
  if (FoundObject twin = twinNamed(doc, twinId)) twin.object->setAttr("TwinLink", twinLink);
}

void unlinkTwin(GenogramDocument& doc, std::string_view twinId) {
  const FoundObject twin = twinNamed(doc, twinId);
  if (!twin) return;
  const std::string id(twinId);  // the text may be the Twin's own, which goes with it
  for (XmlElement* link : doc.links())
    if (link->attr("Twin") == id) link->removeAttr("Twin");
  // The Twin goes last, after every link is cleared through the copied identifier.
  removeChild(*twin.collection, twin.object);
}

}  // namespace rw
