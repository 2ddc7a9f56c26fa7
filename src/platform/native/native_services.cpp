/*
 * Builds one set of native service implementations and installs it as the set services() returns,
 * replacing any set installed before.
 */
#include "platform/native/native_services.h"

#include <memory>

#include "platform/native/crypto_openssl.h"
#include "platform/native/icu_collation.h"
#include "platform/native/images_native.h"
#include "platform/native/library_sqlite.h"
#include "platform/native/store_files.h"
#include "platform/native/zlib_deflate.h"
#include "platform/services.h"

namespace rw::platform {

void installNativeServices() {
  Services s;
  s.deflate = std::make_shared<ZlibDeflate>();
  s.collation = std::make_shared<IcuCollation>();
  s.crypto = std::make_shared<OpensslCrypto>();
  // The stores touch the user's data folder only when first used.
  s.store = std::make_shared<FileKeyValueStore>();
  // Made here without touching the disk; the database file and its folder appear on its first
  // operation.
  s.library = std::make_shared<SqliteObjectDatabase>();
  s.images = std::make_shared<NativeImages>();
  installServices(std::move(s));
}

}  // namespace rw::platform
