/*
 * Finds the program's data folder and keeps a key-value store as one file per key in a private
 * folder. fileFor turns any key into a file name, and get reads that file through readWholeFile.
 * set creates the folder, then replaces the file with owner-only permissions through replaceFile.
 * remove deletes the file.
 */
#include "platform/native/store_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/native/read_file.h"
#include "platform/native/replace_file.h"

namespace rw::platform {

namespace fs = std::filesystem;

fs::path userDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored. HOME, then the password entry, and last the
  // temporary folder give the base.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "rootweaver";
  const char* home = std::getenv("HOME");
  fs::path base;
  if (home && *home) {
    base = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    base = pw->pw_dir;
  } else {
    base = fs::temp_directory_path();
  }
  return base / ".local" / "share" / "rootweaver";
}

void ensurePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  fs::create_directories(folder, ec);
  if (ec) throw std::runtime_error("Could not create the folder " + folder.string() + ": " + ec.message());
  // Cases, the recovery copy and the preferences belong to this user only.
  ::chmod(folder.c_str(), 0700);
}

fs::path defaultStoreFolder() { return userDataFolder() / "store"; }

FileKeyValueStore::FileKeyValueStore(fs::path folder) : folder_(std::move(folder)) {}

fs::path FileKeyValueStore::fileFor(const std::string& key) const {
  static const char* const kHex = "0123456789ABCDEF";
  std::string name;
  name.reserve(key.size());
  for (unsigned char c : key) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || (c == '.' && !name.empty());
    if (plain) {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  // The empty key still gets a file name of its own.
  if (name.empty()) name = "%";
  return folder_ / name;
}

std::optional<std::string> FileKeyValueStore::get(const std::string& key) {
  try {
    return readWholeFile<std::string>(fileFor(key).string());
  } catch (const std::exception&) {
    // A missing file and a failed read both come out as no value.
    return std::nullopt;
  }
}

bool FileKeyValueStore::set(const std::string& key, const std::string& value) {
  try {
    ensurePrivateFolder(folder_);
  } catch (const std::exception&) {
    return false;
  }
  ReplaceOptions privateFile;
  privateFile.mode = 0600;
  return !replaceFile(fileFor(key).string(), value, privateFile);
}

bool FileKeyValueStore::remove(const std::string& key) {
  std::error_code ec;
  fs::remove(fileFor(key), ec);
  // Removing a key that has no file still reports success, since no error is set for a missing
  // file.
  return !ec;
}

}  // namespace rw::platform
