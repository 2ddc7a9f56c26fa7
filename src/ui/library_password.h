// The case library's password: empty until the first entry that opens (or creates) the library,
// then kept in memory for the rest of the process, so the library's flows ask for it only once.
// A password that does not open the library is never kept. It is never written to the window,
// a store or a message, and its memory is wiped when the app ends.
#pragma once

#include <string>
#include <utility>

#include "model/crypto.h"

namespace rw::ui {

class LibraryPassword {
 public:
  LibraryPassword() = default;
  LibraryPassword(const LibraryPassword&) = delete;
  LibraryPassword& operator=(const LibraryPassword&) = delete;
  ~LibraryPassword() { wipeSecret(text_); }

  bool known() const { return !text_.empty(); }
  // A copy for one library operation, which wipes it when done.
  std::string copy() const { return text_; }
  void remember(std::string password) {
    wipeSecret(text_);
    text_ = std::move(password);
  }

 private:
  std::string text_;
};

}  // namespace rw::ui
