/*
 * Backs the KeyValueStore interface with the browser's localStorage through three JavaScript
 * helpers. Each helper catches any exception and returns 0, which the class turns into nothing or
 * false. A read comes back as a malloc'd UTF-8 copy that get() moves into a std::string and then
 * frees.
 */
#include "platform/web/store_local.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace rw::platform {

namespace {

// localStorage: the value as a new UTF-8 string the caller frees, or null.
EM_JS(char*, rws_get, (const char* key), {
  try {
    const value = localStorage.getItem(UTF8ToString(key));
    if (value === null) return 0;
    const length = lengthBytesUTF8(value) + 1;
    const ptr = _malloc(length);
    stringToUTF8(value, ptr, length);
    return ptr;
  } catch (error) {
    return 0;
  }
});

EM_JS(int, rws_set, (const char* key, const char* value, int length), {
  try {
    // The length argument caps the read at value.size() bytes.
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
    return 1;
  } catch (error) {
    return 0;
  }
});

EM_JS(int, rws_remove, (const char* key), {
  try {
    localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (error) {
    return 0;
  }
});

class LocalStorageStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(const std::string& key) override {
    char* value = rws_get(key.c_str());
    if (!value) return std::nullopt;
    std::string out(value);
    std::free(value);
    return out;
  }
  bool set(const std::string& key, const std::string& value) override {
    return rws_set(key.c_str(), value.c_str(), static_cast<int>(value.size())) == 1;
  }
  bool remove(const std::string& key) override { return rws_remove(key.c_str()) == 1; }
};

}  // namespace

std::shared_ptr<KeyValueStore> makeLocalStorageStore() { return std::make_shared<LocalStorageStore>(); }

}  // namespace rw::platform
