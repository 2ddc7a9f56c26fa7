// Helpers shared by the editing tests.
#pragma once

#include <string>
#include <vector>

#include "model/document.h"

namespace rw::test {

// "type:family:individual" for every link, in order.
inline std::vector<std::string> linkList(const GenogramDocument& doc) {
  std::vector<std::string> out;
  for (const XmlElement* l : doc.links())
    out.push_back(std::string(l->attr("PedigreeLink")) + ":" + std::string(l->attr("Family")) + ":" +
                  std::string(l->attr("Individual")));
  return out;
}

}  // namespace rw::test
