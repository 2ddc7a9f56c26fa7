// Exports of the page's .gno container code, for automation and the browser tests that compare
// the page's reading and writing with the native build's. Results come back through
// Module.results[request](ok, text) or (ok, bytes).
#include <emscripten.h>

#include <string>

#include "model/container.h"

namespace {

EM_JS(void, rwh_text_result, (int request, int ok, const char* text), {
  const done = Module.results && Module.results[request];
  if (done) { delete Module.results[request]; done(!!ok, UTF8ToString(text)); }
});

EM_JS(void, rwh_bytes_result, (int request, int ok, const unsigned char* data, int length, const char* error), {
  const done = Module.results && Module.results[request];
  if (done) { delete Module.results[request]; done(!!ok, ok ? HEAPU8.slice(data, data + length) : UTF8ToString(error)); }
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void rw_read_container(int request, const unsigned char* data, int length) {
  rw::readContainer(rw::platform::Bytes(data, data + length), [request](rw::platform::Outcome<rw::ContainerText> r) {
    rwh_text_result(request, r.ok ? 1 : 0, r.ok ? r.value.xml.c_str() : r.error.c_str());
  });
}

EMSCRIPTEN_KEEPALIVE void rw_write_container(int request, const char* xml) {
  rw::writeContainer(xml, [request](rw::platform::Outcome<rw::platform::Bytes> r) {
    rwh_bytes_result(request, r.ok ? 1 : 0, r.value.data(), static_cast<int>(r.value.size()), r.error.c_str());
  });
}

}  // extern "C"
