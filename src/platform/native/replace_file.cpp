/*
 * Replaces a file through a temporary sibling. replaceFileAt checks the name, opens a fresh
 * temporary with a random hex suffix, writes, syncs and closes it, then renames it over the
 * target, unlinking it on any failure. replaceFile splits a path into folder and name and opens
 * the folder for replaceFileAt. randomHex draws its digits from getrandom.
 */
#include "platform/native/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace rw::platform {

namespace {

// Folder entries are at most 255 bytes; the temporary name keeps the start of the target's name
// so that a left-over file (after a power cut) shows what it belonged to.
constexpr std::size_t kNameKept = 200;

// Returns 0 once every byte is written, else the errno of the failing write; interrupted writes
// are retried and short writes continue where they stopped.
int writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string randomHex(std::size_t length) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Two digits per random byte, rounded up: a length of 5 draws 3 bytes, gives 6 digits, and the
  // last is cut.
  std::string bytes((length + 1) / 2, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("The secure random source failed");
    }
    got += static_cast<std::size_t>(n);
  }
  std::string out;
  for (char b : bytes) {
    out.push_back(kHex[static_cast<unsigned char>(b) >> 4]);
    out.push_back(kHex[static_cast<unsigned char>(b) & 15]);
  }
  out.resize(length);
  return out;
}

std::optional<std::string> replaceFileAt(int folderFd, const std::string& name, std::string_view bytes,
                                         ReplaceOptions options) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return "invalid file name";
  }
  mode_t keptMode = 0;
  bool keep = false;
  if (options.keepExistingMode) {
    struct stat existing {};
    // Only a regular file standing at the name, not a link or folder, lends its permission bits,
    // setuid, setgid and sticky included.
    if (::fstatat(folderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(existing.st_mode)) {
      keptMode = existing.st_mode & 07777;
      keep = true;
    }
  }
  std::string temp;
  int fd = -1;
  try {
    // A clash with an existing name is next to impossible; a few tries cover it.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
      temp = "." + name.substr(0, kNameKept) + "." + randomHex(16) + ".tmp";
      fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    options.mode);
      // Only a name clash retries; any other open failure ends the loop with its errno left for
      // the message below.
      if (fd < 0 && errno != EEXIST) break;
    }
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  if (fd < 0) return std::string(std::strerror(errno));
  // Applying the kept mode after the open sets it exactly, without the umask that trimmed
  // options.mode.
  int err = keep && ::fchmod(fd, keptMode) != 0 ? errno : 0;
  if (!err) err = writeAll(fd, bytes);
  // The data reaches the disk before the rename makes it the target's content.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) != 0) err = errno;
  if (!err) return std::nullopt;
  ::unlinkat(folderFd, temp.c_str(), 0);
  return std::string(std::strerror(err));
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes, ReplaceOptions options) {
  const std::size_t slash = path.rfind('/');
  // "a/b/c" gives folder "a/b" and name "c", "/x" gives "/" and "x", and "x" gives "." and "x"; a
  // trailing slash leaves an empty name, which replaceFileAt refuses.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (folder.find('\0') != std::string::npos) return "invalid file name";
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return std::string(std::strerror(errno));
  std::optional<std::string> error = replaceFileAt(folderFd, name, bytes, options);
  ::close(folderFd);
  return error;
}

}  // namespace rw::platform
