// What the page may touch: the files and folders the user picked in native dialogs during this run.
//
// A grant is kept under the path the dialog gave, with "." components and repeated separators
// removed (a path holding ".." is never granted nor matched), together with what that path named
// when the user picked it: its real path (symbolic links resolved) and its identity. Every use
// opens the real path without following a link and checks that what it opened is what was picked,
// so a file or folder swapped for a link or another file after the dialog is refused, and nothing
// can change between the check and the use.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "shell/files.h"

namespace rw::shell {

// An absolute path with "." components and repeated or trailing separators removed; nothing for a
// relative path, a path holding ".." or a NUL byte.
std::optional<std::string> normalizedPath(std::string_view path);

// True when a folder grant with these extensions (lower case, without the dot; empty: any) covers
// a file of this name: the name does not start with "." and its extension, the text after its last
// "." in any letter case (a name without a dot is its own extension), is among them.
bool folderGrantCovers(std::string_view name, const std::vector<std::string>& extensions);

class Grants {
 public:
  // A file chosen in the open dialog: it may be read.
  void allowRead(std::string_view path);
  // A folder chosen in the open dialog: it may be listed, and the regular files directly inside it
  // that the grant covers (folderGrantCovers) may be read.
  void allowFolder(std::string_view path, std::vector<std::string> extensions);
  // The path chosen in the save dialog: it may be written once. When it names an existing file
  // through a symbolic link, the write goes to that file.
  void allowWrite(std::string_view path);

  bool mayRead(std::string_view path) const;
  bool mayList(std::string_view path) const;
  bool mayWrite(std::string_view path) const;

  // Opens a file the page may read; fails with the reason (the file is no longer what was
  // picked, it is not a regular file, it is too large, ...).
  platform::Outcome<ReadableFile> openForReading(std::string_view path) const;
  // The names of the files in a granted folder that the page may read, in the system's order.
  platform::Outcome<std::vector<std::string>> listFolder(std::string_view path) const;
  // Writes the whole file at a path the page may write and withdraws that grant, also when the
  // write fails. The file is replaced through a temporary file beside it: a replaced file keeps
  // its permissions, a new one gets what the user's umask leaves. Gives the reason on failure.
  std::optional<std::string> write(std::string_view path, std::string_view bytes);

 private:
  struct Picked {
    std::string realPath;
    std::optional<FileIdentity> identity;  // nothing when the path could not be examined
  };
  struct PickedFolder {
    Picked folder;
    std::vector<std::string> extensions;
  };
  struct SaveTarget {
    Picked folder;
    std::string name;
  };

  // Opens a picked folder and checks that it is still the one picked.
  platform::Outcome<FileHandle> openPickedFolder(const Picked& folder) const;

  std::map<std::string, Picked> files_;
  std::map<std::string, PickedFolder> folders_;
  std::map<std::string, SaveTarget> saves_;
};

}  // namespace rw::shell
