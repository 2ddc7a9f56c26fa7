/*
 * Gives the shell POSIX access to files for the page. FileHandle owns one descriptor and closes it
 * when destroyed or assigned over. The opening functions check the file's type and size with fstat
 * on the descriptor they opened, so the file that was examined is the file that is read.
 * Identities are device and inode pairs that callers compare with ones recorded earlier. Failures
 * come back as Outcome failures with a reason text, and ELOOP is reworded as a refused link.
 */
#include "shell/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace rw::shell {

using platform::Outcome;

// Self-assignment is skipped because closing first and then calling release() would leave the
// handle with a closed descriptor. Otherwise the held descriptor is closed before the other one is
// taken, so it does not leak.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

// The caller now owns closing the descriptor. The handle keeps -1, so its destructor does nothing.
int FileHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

namespace {

FileIdentity identityFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string reasonOf(int error) {
  // O_NOFOLLOW makes openat fail with ELOOP on a link as the last component, so that error gets a
  // reason the user can read.
  if (error == ELOOP) return "it is a symbolic link";
  return std::strerror(error);
}

}  // namespace

Outcome<ReadableFile> openReadable(int folderFd, const std::string& path, LastLink lastLink) {
  // A path with a NUL byte would silently name a different file.
  if (path.empty() || path.find('\0') != std::string::npos) return Outcome<ReadableFile>::failure("invalid path");
  // O_NONBLOCK keeps opening a named pipe from waiting for a writer; it does nothing for files.
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (lastLink == LastLink::refuse) flags |= O_NOFOLLOW;
  FileHandle handle(::openat(folderFd, path.c_str(), flags));
  if (!handle) return Outcome<ReadableFile>::failure(reasonOf(errno));
  struct stat st {};
  if (::fstat(handle.fd(), &st) != 0) return Outcome<ReadableFile>::failure(reasonOf(errno));
  if (!S_ISREG(st.st_mode)) return Outcome<ReadableFile>::failure("not a regular file");
  // The comparison is unsigned and follows the S_ISREG check. A file of exactly kMaxFileBytes
  // still passes.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
    return Outcome<ReadableFile>::failure(std::string(kFileTooLargeMessage));
  }
  ReadableFile file;
  file.handle = std::move(handle);
  file.size = static_cast<std::uint64_t>(st.st_size);
  file.identity = identityFrom(st);
  return Outcome<ReadableFile>::success(std::move(file));
}

Outcome<FileHandle> openFolder(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return Outcome<FileHandle>::failure("invalid path");
  FileHandle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    const int error = errno;
    // A link refused by O_NOFOLLOW together with O_DIRECTORY reports "not a directory".
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return Outcome<FileHandle>::failure(reasonOf(ELOOP));
    return Outcome<FileHandle>::failure(reasonOf(error));
  }
  return Outcome<FileHandle>::success(std::move(folder));
}

std::optional<FileIdentity> identityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return identityFrom(st);
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat st {};
  if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identityFrom(st);
}

// A single read may return fewer bytes than asked, so reads repeat until the buffer is full. An
// interrupted read is retried, and a zero return means end of file, so a count below size means
// the file ended.
long long readUpTo(int fd, std::uint8_t* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

std::optional<std::string> realPath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  // With a null buffer, realpath allocates the result with malloc, so it is copied into a string
  // and then released with free.
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return std::nullopt;
  std::string out(real);
  std::free(real);
  return out;
}

}  // namespace rw::shell
