// Writing a whole file so that readers find the old file or the new one, never a part: the bytes
// go to a new file beside the target, under a name drawn from the system's secure random source,
// which is then renamed over the target. A failure removes the new file and leaves the target as
// it was; nothing is ever written into the target in place.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw::platform {

struct ReplaceOptions {
  // The permissions asked for the new file; the user's umask takes its bits away, as for any new
  // file. 0600 for what only its owner may read.
  mode_t mode = 0666;
  // A replaced regular file keeps its permissions instead.
  bool keepExistingMode = false;
};

// Replaces the entry `name` of the open folder `folderFd`. Only that entry changes: a symbolic link
// standing there is replaced, not followed. Gives the reason on failure, nothing on success.
std::optional<std::string> replaceFileAt(int folderFd, const std::string& name, std::string_view bytes,
                                         ReplaceOptions options = {});

// The same for a path: its folder, then its last component.
std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes,
                                       ReplaceOptions options = {});

// A text of `length` hexadecimal digits from the system's secure random source; throws
// std::runtime_error when the source fails.
std::string randomHex(std::size_t length);

}  // namespace rw::platform
