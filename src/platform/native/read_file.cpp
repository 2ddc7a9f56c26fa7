/*
 * Reads a whole file into a string or byte buffer with plain POSIX calls. The buffer is sized from
 * fstat for a regular file and doubles whenever a read fills it.
 */
#include "platform/native/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/services.h"

namespace rw::platform {

template <class Buffer>
Buffer readWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::strerror(errno));
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw std::runtime_error(std::strerror(errno));
  Buffer buffer;
  // A regular file's size is known; anything else is read in pieces as it comes.
  std::size_t capacity = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) + 1 : 65536;
  // The one spare byte lets the final read return 0 without a resize: a 1000-byte file gets 1001
  // bytes, reads 1000, then reads 0 into the spare byte.
  buffer.resize(capacity);
  std::size_t done = 0;
  for (;;) {
    if (done == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t got = ::read(fd, reinterpret_cast<char*>(buffer.data()) + done, buffer.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("Read error");
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  buffer.resize(done);
  return buffer;
}

template std::string readWholeFile<std::string>(const std::string& path);
template Bytes readWholeFile<Bytes>(const std::string& path);

}  // namespace rw::platform
