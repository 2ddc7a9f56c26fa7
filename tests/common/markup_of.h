// The markup of one element as the writer gives it (no declaration), for comparing subtrees.
#pragma once

#include <string>

#include "model/xml.h"

namespace rw::test {

// The empty text for nothing.
inline std::string markupOf(const XmlElement* e) {
  std::string s;
  if (e) appendXml(s, *e);
  return s;
}

}  // namespace rw::test
