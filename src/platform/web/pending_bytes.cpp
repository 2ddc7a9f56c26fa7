#include "platform/web/pending_bytes.h"

#include <emscripten.h>

#include <map>

namespace rw::platform {

namespace {

struct Pending {
  Completion<Bytes> done;
  Bytes keepAlive;
};

std::map<int, Pending>& pending() {
  static std::map<int, Pending> p;
  return p;
}
int nextRequest = 1;

// With `wipe` set, the bytes are zeroed on the JavaScript side and in the app's copy buffer once
// the completion has taken them (derived keys).
EM_JS(void, rwh_install_bytes_reporter, (), {
  Module.rwReportBytes = (request, ok, bytes, message, wipe) => {
    const size = bytes ? bytes.length : 0;
    const ptr = _malloc(Math.max(size, 1));
    if (bytes) {
      HEAPU8.set(bytes, ptr);
      if (wipe) bytes.fill(0);
    }
    const text = message || "";
    const textLength = lengthBytesUTF8(text) + 1;
    const textPtr = _malloc(textLength);
    stringToUTF8(text, textPtr, textLength);
    _rw_bytes_done(request, ok ? 1 : 0, ptr, size, textPtr);
    if (wipe) HEAPU8.fill(0, ptr, ptr + size);
    _free(ptr);
    _free(textPtr);
  };
});

}  // namespace

int rememberBytes(Completion<Bytes> done, Bytes keepAlive) {
  int id = nextRequest++;
  pending()[id] = Pending{std::move(done), std::move(keepAlive)};
  return id;
}

void installBytesReporter() { rwh_install_bytes_reporter(); }

}  // namespace rw::platform

extern "C" EMSCRIPTEN_KEEPALIVE void rw_bytes_done(int request, int ok, const unsigned char* data, int length,
                                                   const char* message) {
  using rw::platform::Bytes;
  using rw::platform::Outcome;
  auto& pending = rw::platform::pending();
  auto it = pending.find(request);
  if (it == pending.end()) return;
  auto done = std::move(it->second.done);
  pending.erase(it);
  if (ok) {
    // Spare room so a short header can go in front without copying the bytes again.
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(length) + 64);
    bytes.assign(data, data + length);
    done(Outcome<Bytes>::success(std::move(bytes)));
    return;
  }
  done(Outcome<Bytes>::failure(message && *message ? message : "The operation failed"));
}
