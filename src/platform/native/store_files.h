// Native local stores' home and the key-value store kept as files: one file per key under the
// user's data folder ($XDG_DATA_HOME/rootweaver, or ~/.local/share/rootweaver).
#pragma once

#include <filesystem>

#include "platform/services.h"

namespace rw::platform {

// The user's data folder for the program's local stores: $XDG_DATA_HOME/rootweaver, or
// ~/.local/share/rootweaver when XDG_DATA_HOME is unset or not an absolute path.
std::filesystem::path userDataFolder();
// Creates the folder (and its parents) with owner-only access when missing; throws
// std::runtime_error with a message when it cannot be created.
void ensurePrivateFolder(const std::filesystem::path& folder);

// The folder the native key-value store keeps its files in: "store" in the user's data folder,
// apart from the case library's database and the desktop shell's web-view data.
std::filesystem::path defaultStoreFolder();

// Each key is one file in the folder, its name the key with every byte outside [A-Za-z0-9._-]
// written as %XX, so any key maps to one plain file name. The folder is created on the first
// write; values are replaced through a temporary file and a rename, so a crash never leaves half
// a value.
class FileKeyValueStore final : public KeyValueStore {
 public:
  explicit FileKeyValueStore(std::filesystem::path folder = defaultStoreFolder());

  std::optional<std::string> get(const std::string& key) override;
  bool set(const std::string& key, const std::string& value) override;
  bool remove(const std::string& key) override;

  // The file that holds the key's value.
  std::filesystem::path fileFor(const std::string& key) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace rw::platform
