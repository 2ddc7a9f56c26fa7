// libFuzzer harness for the .gno container reader: any input either fails with a message or gives
// text that reads as XML or fails cleanly; a text read is written and read back unchanged, and
// what is written matches its checksum.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "model/container.h"
#include "model/document.h"
#include "platform/native/zlib_deflate.h"

namespace {

bool installed = [] {
  rw::platform::Services s;
  s.deflate = std::make_shared<rw::platform::ZlibDeflate>();
  rw::platform::installServices(std::move(s));
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)installed;
  rw::platform::Bytes bytes(data, data + size);
  bool completed = false;
  std::string text;
  bool ok = false;
  rw::readContainer(bytes, [&](rw::platform::Outcome<rw::ContainerText> o) {
    completed = true;
    ok = o.ok;
    if (o.ok) text = std::move(o.value.xml);
    else if (o.error.empty()) std::abort();
  });
  if (!completed) std::abort();
  if (!ok) return 0;

  rw::XmlParseResult r = rw::tryParseXml(text);
  if (r.root) {
    rw::GenogramDocument doc(std::move(r.root));
    (void)doc.people();
    (void)doc.activeMap();
  }
  rw::platform::Bytes packed =
      rw::platform::await<rw::platform::Bytes>([&](auto done) { rw::writeContainer(text, done); });
  rw::ContainerText back = rw::platform::await<rw::ContainerText>([&](auto done) { rw::readContainer(packed, done); });
  // What the writer packs matches its own checksum.
  if (back.checksumMismatch) std::abort();
  // Text read is valid UTF-8 without a leading mark, so it survives unchanged.
  if (back.xml != text && !(text.compare(0, 3, "\xEF\xBB\xBF") == 0)) std::abort();
  return 0;
}
