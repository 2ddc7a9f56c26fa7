// libFuzzer harness for the GEDCOM import: any text becomes a document (the import never rejects
// input), the document arranges and writes as GEDCOM and as XML, and that XML reads back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_services.h"
#include "edit/gedcom_import.h"
#include "model/gedcom.h"

namespace {

const bool installed = rw::fuzz::installNativeServices();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)installed;
  const std::string text = rw::cleanGedcomText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const rw::GedcomNode& node : rw::parseGedcomLines(text)) (void)rw::gedcomFullText(node);

  rw::GenogramDocument doc = rw::readGedcom(text);
  (void)rw::writeGedcom(doc);
  const std::string xml = doc.toXml();
  rw::XmlParseResult back = rw::tryParseXml(xml);
  if (!back.root) std::abort();  // the import wrote XML it cannot read
  return 0;
}
