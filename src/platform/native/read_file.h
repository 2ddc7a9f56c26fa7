// Reading a whole file: its size first, then one read into a buffer of that size (a file that
// grows meanwhile is read on to its end), instead of growing a buffer as the bytes come.
#pragma once

#include <string>

namespace rw::platform {

// Throws std::runtime_error with the system's reason when the file cannot be opened, and "Read
// error" when reading fails. Buffer is std::string or Bytes.
template <class Buffer>
Buffer readWholeFile(const std::string& path);

}  // namespace rw::platform
