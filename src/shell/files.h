// Opening and reading files for the page: only regular files of a bounded size, checked on the
// opened descriptor itself, so that nothing can change between the check and the reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace rw::shell {

// The most the shell reads of one file for the page.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{512} << 20;
inline constexpr std::string_view kFileTooLargeMessage = "The file is too large to open (more than 512 MB)";

// What names a file or folder whatever path leads to it: its device and inode. A file put in the
// place of another has a different identity; a renamed one keeps its own.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// An open descriptor, closed with the object.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// A regular file open for reading.
struct ReadableFile {
  FileHandle handle;
  std::uint64_t size = 0;  // when it was opened; the file may still change
  FileIdentity identity;
};

enum class LastLink { follow, refuse };

// Opens `path`, relative to the open folder `folderFd` (AT_FDCWD: the working directory), for
// reading. Refuses, with the reason: anything but a regular file (a folder, device, pipe or
// socket; opening never waits for a pipe's writer), a file larger than kMaxFileBytes, and with
// LastLink::refuse a symbolic link as the path's last component.
platform::Outcome<ReadableFile> openReadable(int folderFd, const std::string& path, LastLink lastLink);

// Opens a folder; refuses a symbolic link as the path's last component.
platform::Outcome<FileHandle> openFolder(const std::string& path);

// The identity of an open descriptor, or of a path (links followed); nothing when it cannot be
// examined.
std::optional<FileIdentity> identityOf(int fd);
std::optional<FileIdentity> identityOf(const std::string& path);

// Reads until `size` bytes are in `buffer` or the file ends: the count read, or -1 with errno set.
long long readUpTo(int fd, std::uint8_t* buffer, std::size_t size);

// The path with symbolic links, "." and ".." resolved; nothing when some part does not exist.
std::optional<std::string> realPath(const std::string& path);

}  // namespace rw::shell
