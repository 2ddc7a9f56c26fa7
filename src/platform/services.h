// Outside services reached by the product logic. Every service has one implementation for the
// page (src/platform/web, over the browser's APIs) and one native (src/platform/native). The
// program that starts (CLI, tests, the compiled app) installs one set with installServices();
// product code reaches them through services().
//
// A service that is asynchronous in the browser is asynchronous here too: the call takes a
// completion. A native implementation may run the completion before the call returns, so callers
// must not rely on it running later.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw::platform {

using Bytes = std::vector<std::uint8_t>;

// The result of an asynchronous call: a value, or a user-facing English error message.
template <class T>
struct Outcome {
  bool ok = true;
  T value{};
  std::string error;

  static Outcome success(T v) { return Outcome{true, std::move(v), {}}; }
  static Outcome failure(std::string message) { return Outcome{false, T{}, std::move(message)}; }
};

template <class T>
using Completion = std::function<void(Outcome<T>)>;

// What inflateRaw reports when a stream inflates to more than its limit.
inline constexpr std::string_view kInflateLimitMessage = "The compressed data inflates beyond its limit";

// Raw DEFLATE streams (RFC 1951, no zlib or gzip wrapper).
class Deflate {
 public:
  virtual ~Deflate() = default;
  virtual void deflateRaw(Bytes input, Completion<Bytes> done) = 0;
  // Fails with a message when the data is not a complete, valid DEFLATE stream, and with
  // kInflateLimitMessage as soon as the output would grow beyond `limit` bytes: the output is
  // produced piece by piece and never more than the limit is held.
  virtual void inflateRaw(Bytes input, std::size_t limit, Completion<Bytes> done) = 0;
};

// English collation: case and accents distinguish, lower case first, punctuation ignored,
// digits compared by value when `numeric` is set.
struct CollationOptions {
  bool numeric = false;
};

class Collation {
 public:
  virtual ~Collation() = default;
  // Orders a whole list at once (the browser's collator is called once per sort, never once per
  // comparison): gives, for every text, its rank; equal texts share a rank.
  virtual std::vector<int> ranks(const std::vector<std::string>& texts, CollationOptions options) = 0;
  // One comparison, for callers that have a single pair: negative, zero or positive.
  virtual int compare(std::string_view a, std::string_view b, CollationOptions options) = 0;
};

// PBKDF2-HMAC-SHA-256, AES-256-GCM, secure random bytes and random UUIDs.
class Crypto {
 public:
  virtual ~Crypto() = default;
  virtual void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations,
                            std::size_t keyBytes, Completion<Bytes> done) = 0;
  // Ciphertext with the 16-byte tag appended, as Web Crypto gives it.
  virtual void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) = 0;
  // Fails when the tag does not verify.
  virtual void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) = 0;
  virtual Bytes randomBytes(std::size_t count) = 0;
  virtual std::string randomUuid() = 0;
};

// Small persisted texts (recovery copy, preferences). Failures are reported as false / nothing.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::optional<std::string> get(const std::string& key) = 0;
  virtual bool set(const std::string& key, const std::string& value) = 0;
  virtual bool remove(const std::string& key) = 0;
};

// Records of one object store, keyed by their `id` member, values are JSON texts.
class ObjectDatabase {
 public:
  virtual ~ObjectDatabase() = default;
  virtual void getAll(Completion<std::vector<std::string>> done) = 0;
  virtual void get(std::string id, Completion<std::optional<std::string>> done) = 0;
  virtual void put(std::string id, std::string json, Completion<bool> done) = 0;
  virtual void remove(std::string id, Completion<bool> done) = 0;
};

// Decoded pixels: w x h, four bytes red, green, blue, alpha per pixel, rows from the top, not
// premultiplied.
struct Pixels {
  int w = 0;
  int h = 0;
  Bytes rgba;
};

// A stand-alone SVG document and the rectangle of the canvas it is drawn onto, in pixels.
struct SvgTile {
  std::string svg;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Image decoding, in-memory image references and SVG rasterising.
class Images {
 public:
  virtual ~Images() = default;
  // An address the drawing can use as an image source for these bytes (the page: an object URL);
  // it stays valid until released.
  virtual std::string makeReference(const Bytes& bytes, const std::string& mediaType) = 0;
  virtual void releaseReference(const std::string& reference) = 0;
  // Decodes PNG, JPEG, GIF (its first frame), BMP or WebP. An image wider than maxWidth comes out
  // maxWidth wide and round(maxWidth x height / width) high; fails with a message when the bytes
  // are not a complete image of those types.
  virtual void decode(Bytes bytes, int maxWidth, Completion<Pixels> done) = 0;
  // Rasterises stand-alone SVG documents onto one transparent canvas of width x height pixels,
  // in order, each stretched onto its tile's rectangle and clipped to it, and encodes the canvas
  // as PNG. A picture cut into tiles is decoded and drawn a tile at a time (in the page, each one
  // a short piece of work on the main thread).
  virtual void svgTilesToPng(std::vector<SvgTile> tiles, int width, int height, Completion<Bytes> done) = 0;
  // One document stretched onto the whole canvas.
  void svgToPng(std::string svg, int width, int height, Completion<Bytes> done) {
    std::vector<SvgTile> tiles;
    tiles.push_back({std::move(svg), 0, 0, width, height});
    svgTilesToPng(std::move(tiles), width, height, std::move(done));
  }
};

// The current local date and time, written as the user's locale writes them (a report's time
// stamp).
class LocalTime {
 public:
  virtual ~LocalTime() = default;
  virtual std::string now() = 0;
};

struct Services {
  std::shared_ptr<Deflate> deflate;
  std::shared_ptr<Collation> collation;
  std::shared_ptr<Crypto> crypto;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<ObjectDatabase> library;
  std::shared_ptr<Images> images;
  std::shared_ptr<LocalTime> localTime;
};

// The installed set. Product code calls services().deflate->... ; a missing service is a
// programming error of the program that started.
Services& services();
void installServices(Services s);

// Runs an asynchronous service call and waits for it. Only for native callers (CLI, tests,
// benchmarks) whose services complete before returning; throws std::runtime_error with the
// failure's message, or when the completion did not run.
template <class T, class Call>
T await(Call&& call) {
  std::optional<Outcome<T>> result;
  call([&result](Outcome<T> o) { result = std::move(o); });
  if (!result) throw std::runtime_error("operation did not complete");
  if (!result->ok) throw std::runtime_error(result->error);
  return std::move(result->value);
}

}  // namespace rw::platform
