// Creating and linking people and families: the editing operations that add persons, couples,
// children, parents, emotional relationships and text labels, link existing people to families,
// and set a person's gender and name parts.
//
// Each operation edits the element tree in place, never fails, and returns the element it
// created or found. New objects are placed near the object they grow from, at fixed offsets, on
// the grid of 5. Positions are document positions (y pointing up).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/document.h"

namespace rw {

// Gender codes: "M" male, "F" female, "P" pet, "N" non-binary, "" unknown.

// A new Individual at the grid-rounded point on the map (default: the active map), appended to
// Individuals, with a Gender child when the code is given ("N" is written as the non-binary
// GenderIdentity, as setGender does).
XmlElement& newIndividual(GenogramDocument& doc, std::string_view gender, Point p,
                          const std::optional<std::string>& map = std::nullopt);

// Appends a PedigreeLink of the individual to the family with the link type.
void newLink(GenogramDocument& doc, std::string_view familyId, std::string_view individualId, std::string_view type);

// A new Family whose couple line sits 60 below the lowest parent and spans the parents (60 wide
// around a single parent), with a "Parent" link for each parent in list order.
XmlElement& newFamily(GenogramDocument& doc, const std::vector<XmlElement*>& parents,
                      const std::optional<std::string>& map = std::nullopt, std::string_view relation = "Marriage");

// Where new people, families and links go on one GenoMap: the collections (made when first
// needed) and the GenoMap attribute, looked up once for a builder that adds many objects under
// identifiers it numbers itself. The new... operations above go through one of their own.
class Appender {
 public:
  Appender(GenogramDocument& doc, std::string_view map);
  GenogramDocument& doc() { return doc_; }
  XmlElement& individuals() { return collection(individuals_, "Individuals"); }
  XmlElement& families() { return collection(families_, "Families"); }
  XmlElement& links() { return collection(links_, "PedigreeLinks"); }
  // The GenoMap attribute of a new Position: none on the first GenoMap.
  std::string_view mapAttribute() const { return mapAttribute_; }

 private:
  XmlElement& collection(XmlElement*& cached, std::string_view tag);
  GenogramDocument& doc_;
  XmlElement* individuals_ = nullptr;
  XmlElement* families_ = nullptr;
  XmlElement* links_ = nullptr;
  std::string mapAttribute_;
};

XmlElement& appendIndividual(Appender& to, std::string_view id, std::string_view gender, Point p);
XmlElement& appendFamily(Appender& to, std::string_view id, const std::vector<XmlElement*>& parents,
                         std::string_view relation);
void appendLink(Appender& to, std::string_view familyId, std::string_view individualId, std::string_view type);

struct MateResult {
  XmlElement* family = nullptr;
  XmlElement* partner = nullptr;
};
// A new partner of the opposite sex beside the person (70 to the right, or to the left of a
// woman) and the couple's family.
MateResult newMate(GenogramDocument& doc, XmlElement& person);

// A new child of a family, or of a person's first family as a parent (a new one-parent family
// when there is none), 60 right of the last child or under the family's centre, 50 below the
// couple line.
XmlElement& newChild(GenogramDocument& doc, XmlElement& personOrFamily, std::string_view gender,
                     std::string_view type = "Biological");

// The person's family of origin: the existing one, or a new couple 110 above the person.
XmlElement& newParents(GenogramDocument& doc, XmlElement& person);

// Appends an EmotionalRelationship from the first object to the second; it is the last element
// of EmotionalRelationships afterwards.
void newEmotionalRelationship(GenogramDocument& doc, std::string_view firstId, std::string_view secondId,
                              std::string_view type = "Friendship");

// A new text label with the text "Label" whose top-left corner is the grid-rounded point.
XmlElement& newLabel(GenogramDocument& doc, Point p, const std::optional<std::string>& map = std::nullopt);

// Sets the type of the person's link to the family, or adds the link; a new "Parent" link
// widens the couple line to reach the person.
void setPedigreeLink(GenogramDocument& doc, XmlElement& person, XmlElement& family, std::string_view type);

// The first family whose parents include both people, else a new one on the first person's map.
XmlElement& linkMates(GenogramDocument& doc, XmlElement& a, XmlElement& b);

// "N" marks the person non-binary (GenderIdentity); any other code becomes Gender (removed
// when empty) and clears GenderIdentity.
void setGender(XmlElement& person, std::string_view code);

// Name part tags to texts, applied in order.
using NameParts = std::vector<std::pair<std::string, std::string>>;
// Sets (or, for an empty text, removes) the given children of Name among First, Middle, Last,
// Last2, Nick, Title and Suffix; clears a typed Name/Display text; and sets Name's own text to
// Title, First, Middle, Last and Suffix joined by single blanks.
void setNameParts(XmlElement& person, const NameParts& parts);

// Gives the family a separate children's line 30 below its couple line, spanning its children,
// or removes it.
void setChildLine(GenogramDocument& doc, XmlElement& family, bool on);

}  // namespace rw
