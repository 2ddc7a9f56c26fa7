// libFuzzer harness for what follows a successful open: any XML text that reads as a document is
// arranged and drawn on each of its GenoMaps (at most four) in every notation, and exported as a
// stand-alone picture, without a crash, a hang or undefined behaviour.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_services.h"
#include "layout/arrange_document.h"
#include "model/document.h"
#include "model/xml.h"
#include "render/export_picture.h"
#include "render/renderer.h"

namespace {

const bool installed = rw::fuzz::installNativeServices();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)installed;
  rw::XmlParseResult read = rw::tryParseXml(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.root) return 0;
  rw::GenogramDocument doc(std::move(read.root));

  std::vector<std::string> maps{doc.activeMap()};
  for (const rw::XmlElement* map : doc.genoMaps()) {
    if (maps.size() >= 4) break;
    maps.emplace_back(map->attr("Name"));
  }
  for (const rw::Notation notation : {rw::Notation::mcgoldrick, rw::Notation::nsgc, rw::Notation::genopro}) {
    rw::RenderOptions options;
    options.notation = notation;
    options.medical = rw::MedicalFlags{true, true, true};
    (void)rw::SvgRenderer(doc, maps.front(), {}, options).render();
  }
  for (const std::string& map : maps) {
    rw::autoArrange(doc, map);
    std::unordered_set<std::string> selection;
    for (const rw::XmlElement* person : doc.individuals()) selection.emplace(person->attr("ID"));
    (void)rw::SvgRenderer(doc, map, std::move(selection), {}).render();
    (void)rw::exportPicture(doc, map, {});
  }
  rw::XmlParseResult again = rw::tryParseXml(doc.toXml());
  if (!again.root) std::abort();  // arranging wrote XML that does not read back
  return 0;
}
