// Custom fields: extra per-person fields the user defines, stored the way GenoPro stores custom
// tags. The definitions live in Global:
//
//   <Tags ID="Individual">
//     <TagData Name="Field"><DisplayName>Label</DisplayName><Description>...</Description></TagData>
//     ...
//     <DialogLayout Name="Custom Tags"><Tags>Field, Other</Tags></DialogLayout>
//   </Tags>
//
// and a person's value is the text of its child element named like the field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"

namespace rw {

struct CustomField {
  std::string name;         // the element name of the values (letters, digits, underscore)
  std::string display;      // the label; the name when none is stored
  std::string description;  // empty when none is stored
  friend bool operator==(const CustomField&, const CustomField&) = default;
};

// The fields defined for a kind of object, in their stored order; none without definitions.
std::vector<CustomField> customFields(const GenogramDocument& doc, std::string_view kind = "Individual");

// Replaces the definitions of the kind: the first Tags element of the kind in Global is removed
// and, for a non-empty list, a new one is appended at the end of Global (created when missing).
// Values stored on objects are left as they are, also those of removed fields. The caller runs
// this inside a change transaction.
void setCustomFields(GenogramDocument& doc, const std::vector<CustomField>& fields,
                     std::string_view kind = "Individual");

// A person's value of a field: the text of its first child named like the field (nothing for an
// empty name, which names no element).
std::string customValue(const XmlElement& object, std::string_view field);
// Sets that value; the empty text removes every child named like the field. Does nothing for an
// empty name.
void setCustomValue(XmlElement& object, std::string_view field, std::string_view text);

}  // namespace rw
