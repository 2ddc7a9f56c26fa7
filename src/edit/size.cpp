/*
 * setSize collects the Position child of each keyed object. It then either writes one code to all
 * of them or moves each one step along kSizeCodes, clamped to its ends. sizeIndex and writeSize
 * treat M as the absent attribute.
 */
#include "edit/size.h"

#include <algorithm>

#include "model/vocabulary.h"

namespace rw {

namespace {

constexpr int kLargest = static_cast<int>(kSizeCodes.size()) - 1;

// The place of a code in the size order: M when absent, -1 (below T) when not a size code.
int sizeIndex(const XmlElement& position) {
  const XmlText* code = position.attrs.find("Size");
  if (!code) return 2;
  for (int i = 0; i <= kLargest; ++i)
    if (kSizeCodes[static_cast<std::size_t>(i)].code == *code) return i;
  return -1;
}

void writeSize(XmlElement& position, std::string_view code) {
  if (code == "M") position.removeAttr("Size");
  else position.setAttr("Size", code);
}

}  // namespace

void setSize(GenogramDocument& doc, const std::vector<std::string>& keys, std::string_view change) {
  std::vector<XmlElement*> positions;
  for (const FoundObject& found : findObjects(doc, keys))
    if (XmlElement* position = firstChild(found.object, "Position")) positions.push_back(position);
  if (positions.empty()) return;
  // Only "+1" and "-1" step; every other change, "equal" included, is written as a code.
  const int step = change == "+1" ? 1 : change == "-1" ? -1 : 0;
  // Read from the first position before any is changed, so "equal" copies one unchanged value to
  // all.
  const std::string reference(positions.front()->hasAttr("Size") ? positions.front()->attr("Size") : "M");
  const std::string_view code = change == "equal" ? std::string_view(reference) : change;
  for (XmlElement* position : positions) {
    if (step == 0) {
      writeSize(*position, code);
      continue;
    }
    // A non-size code gives -1, so "+1" lands on index 0 and "-1" is clamped to 0 as well; the
    // largest code plus one stays at kLargest.
    const int index = std::clamp(sizeIndex(*position) + step, 0, kLargest);
    writeSize(*position, kSizeCodes[static_cast<std::size_t>(index)].code);
  }
}

}  // namespace rw
