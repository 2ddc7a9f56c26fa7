/*
 * Supplies browser-backed platform services and registers them. Raw DEFLATE runs through
 * compression streams, collation through Intl.Collator and local time through Date; storage,
 * crypto, images and the library come from their own factories. Compression results arrive
 * asynchronously through the shared byte reporter, so installWebServices installs that reporter
 * before any service can start a stream. Collation and time calls are synchronous: each JavaScript
 * helper returns an int or a malloc'd UTF-8 string, which the C++ side copies and frees.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/json.h"
#include "platform/services.h"
#include "platform/web/crypto_web.h"
#include "platform/web/images_web.h"
#include "platform/web/library_idb.h"
#include "platform/web/pending_bytes.h"
#include "platform/web/store_local.h"

namespace rw::platform {

namespace {

// Runs a raw DEFLATE stream over the bytes and reports through the shared byte-result reporter.
// The output is read piece by piece; once it passes `limit` bytes (0: no limit) the stream is
// cancelled and the call fails with the limit's message, having held no more than the limit.
EM_JS(void, rwh_deflate_stream, (int request, int compress, const unsigned char* data, int length, double limit,
                                 const char* limitMessage), {
  const input = HEAPU8.slice(data, data + length);
  const overLimit = UTF8ToString(limitMessage);
  const stream = compress ? new CompressionStream('deflate-raw') : new DecompressionStream('deflate-raw');
  const done = (ok, bytes, message) => Module.rwReportBytes(request, ok, bytes, message, false);
  const reader = new Blob([input]).stream().pipeThrough(stream).getReader();
  const pieces = [];
  let total = 0;
  const next = () => reader.read().then(({done: finished, value}) => {
    if (finished) {
      // Joins the pieces in arrival order into one buffer of the counted size, then clears the
      // list so it no longer refers to them.
      const out = new Uint8Array(total);
      let at = 0;
      for (const piece of pieces) { out.set(piece, at); at += piece.length; }
      pieces.length = 0;
      done(true, out, "");
      return;
    }
    total += value.length;
    if (limit > 0 && total > limit) {
      pieces.length = 0;
      reader.cancel().catch(() => {});
      done(false, null, overLimit);
      return;
    }
    pieces.push(value);
    return next();
  });
  next().catch((error) => done(false, null, String(error && error.message || error)));
});

// Ranks of a JSON list of texts under one Intl.Collator, as a JSON array (caller frees).
EM_JS(char*, rwh_collate_ranks, (const char* textsJson, int numeric), {
  const texts = JSON.parse(UTF8ToString(textsJson));
  const collator = new Intl.Collator('en', {sensitivity: 'variant', caseFirst: 'lower', ignorePunctuation: true,
                                            numeric: !!numeric});
  const order = texts.map((_, i) => i);
  order.sort((a, b) => collator.compare(texts[a], texts[b]) || a - b);
  const ranks = new Array(texts.length);
  let rank = 0;
  for (let k = 0; k < order.length; k++) {
    // Equal texts share the rank of the first of them in sorted order, and the next distinct text
    // takes its position: ["a", "a", "c"] gives [0, 0, 2]. The a - b tiebreak keeps equal texts in
    // input order.
    if (k > 0 && collator.compare(texts[order[k - 1]], texts[order[k]]) !== 0) rank = k;
    ranks[order[k]] = rank;
  }
  const out = JSON.stringify(ranks);
  const length = lengthBytesUTF8(out) + 1;
  const ptr = _malloc(length);
  stringToUTF8(out, ptr, length);
  return ptr;
});

EM_JS(int, rwh_collate_compare, (const char* a, const char* b, int numeric), {
  const key = numeric ? 'rwCollatorNumeric' : 'rwCollator';
  if (!Module[key]) {
    // One collator per numeric setting is built on first use and cached on Module.
    Module[key] = new Intl.Collator('en', {sensitivity: 'variant', caseFirst: 'lower', ignorePunctuation: true,
                                           numeric: !!numeric});
  }
  return Module[key].compare(UTF8ToString(a), UTF8ToString(b));
});

// The date and time now as the browser's locale writes them (caller frees).
EM_JS(char*, rwh_local_time, (), {
  const text = new Date().toLocaleString();
  const length = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(length);
  stringToUTF8(text, ptr, length);
  return ptr;
});

// A UTC time in ISO 8601 form as the browser's locale writes local times, or the text itself when
// it is no time (caller frees).
EM_JS(char*, rwh_local_time_of, (const char* iso), {
  const given = UTF8ToString(iso);
  const when = given.length >= 20 && given[10] === 'T' && given.endsWith('Z') ? new Date(given) : null;
  const text = when && !isNaN(when.getTime()) ? when.toLocaleString() : given;
  const length = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(length);
  stringToUTF8(text, ptr, length);
  return ptr;
});

class WebDeflate final : public Deflate {
 public:
  // Compression passes limit 0, which the JavaScript side reads as no limit.
  void deflateRaw(Bytes input, Completion<Bytes> done) override { run(true, std::move(input), 0, std::move(done)); }
  void inflateRaw(Bytes input, std::size_t limit, Completion<Bytes> done) override {
    run(false, std::move(input), limit, std::move(done));
  }

 private:
  static void run(bool compress, Bytes input, std::size_t limit, Completion<Bytes> done) {
    // The completion is registered first because the JavaScript side reports by request number.
    // rwh_deflate_stream copies the input with HEAPU8.slice before anything asynchronous happens.
    int id = rememberBytes(std::move(done));
    rwh_deflate_stream(id, compress ? 1 : 0, input.data(), static_cast<int>(input.size()), static_cast<double>(limit),
                       std::string(kInflateLimitMessage).c_str());
  }
};

class WebCollation final : public Collation {
 public:
  std::vector<int> ranks(const std::vector<std::string>& texts, CollationOptions options) override {
    json::Value list = json::Value::array();
    for (const auto& t : texts) list.push(json::Value::string(t));
    // The texts go across as one JSON array and the ranks come back as one.
    char* out = rwh_collate_ranks(json::write(list).c_str(), options.numeric ? 1 : 0);
    std::vector<int> ranks;
    // A reply that fails to parse leaves ranks empty instead of throwing, and out is freed on both
    // paths.
    try {
      const json::Value list = json::parse(out);  // kept alive for the loop
      for (const auto& r : list.items()) ranks.push_back(static_cast<int>(r.asNumber()));
    } catch (...) {
    }
    std::free(out);
    return ranks;
  }
  int compare(std::string_view a, std::string_view b, CollationOptions options) override {
    // The std::string copies give each view the terminator the C interface needs.
    return rwh_collate_compare(std::string(a).c_str(), std::string(b).c_str(), options.numeric ? 1 : 0);
  }
};

class WebLocalTime final : public LocalTime {
 public:
  std::string now() override {
    char* text = rwh_local_time();
    std::string out(text);
    std::free(text);
    return out;
  }
  std::string format(std::string_view isoUtc) override {
    // A text that is not a full ISO UTC time comes back unchanged.
    char* text = rwh_local_time_of(std::string(isoUtc).c_str());
    std::string out(text);
    std::free(text);
    return out;
  }
};

}  // namespace

void installWebServices() {
  // The reporter must exist before any service reports bytes.
  installBytesReporter();
  // Works on a copy of the registry and fills only empty slots, so services set earlier stay. The
  // completed set is then handed to installServices.
  Services s = services();
  if (!s.deflate) s.deflate = std::make_shared<WebDeflate>();
  if (!s.collation) s.collation = std::make_shared<WebCollation>();
  if (!s.crypto) s.crypto = makeWebCrypto();
  if (!s.store) s.store = makeLocalStorageStore();
  if (!s.library) s.library = makeIndexedDbLibrary();
  if (!s.localTime) s.localTime = std::make_shared<WebLocalTime>();
  if (!s.images) s.images = makeWebImages();
  installServices(std::move(s));
}

}  // namespace rw::platform
