// libFuzzer harness for the XML reader and writer: any input either fails with a message, or gives
// a tree that holds every element the reader read (nothing read is dropped), whose written text
// reads back without any repair to the same elements and the very same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/xml.h"

namespace {

std::size_t countElements(const rw::XmlElement& e) {
  std::size_t n = 1;
  for (const rw::XmlNode& k : e.kids)
    if (k.element) n += countElements(*k.element);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  rw::XmlParseResult r = rw::tryParseXml(text);
  if (!r.root) {
    if (r.error.empty()) std::abort();
    return 0;
  }
  if (countElements(*r.root) != r.elements) std::abort();
  std::string written = rw::serializeXml(*r.root);
  rw::XmlParseResult again = rw::tryParseXml(written);
  if (!again.root || again.repairs.any() || again.elements != r.elements) std::abort();
  if (rw::serializeXml(*again.root) != written) std::abort();

  // The helpers on whatever came out.
  (void)rw::textOf(r.root.get());
  (void)rw::pathText(r.root.get(), "Global/Name/Display");
  (void)rw::getPath(r.root.get(), "//");
  for (rw::XmlElement* e : rw::childElements(r.root.get())) {
    (void)rw::textOf(e);
    (void)rw::decodeEntities(rw::escapeAttr(e->tag));
  }
  rw::setPathText(*r.root, "a/b", "c");
  rw::setPathText(*r.root, "a/b", "");
  rw::setText(*r.root, "t");
  return 0;
}
