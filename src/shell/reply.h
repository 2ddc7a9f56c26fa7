// The text of a reply to the page, made a part at a time. Files travel inside replies as base64;
// a large one is read and encoded as the page asks for the next part, so neither side ever holds
// more than a part of it as text, and the file's bytes are never all in the shell's memory.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/services.h"
#include "shell/files.h"

namespace rw::shell {

// About how much text one part holds: a part ends at the first piece boundary past this, or
// inside a file's base64 text exactly here.
inline constexpr std::size_t kReplyPartBytes = std::size_t{4} << 20;

class ReplyText {
 public:
  ReplyText() = default;
  explicit ReplyText(std::string text) { addText(std::move(text)); }
  ReplyText(ReplyText&&) = default;
  ReplyText& operator=(ReplyText&&) = default;
  ReplyText(const ReplyText&) = delete;
  ReplyText& operator=(const ReplyText&) = delete;

  // Appends JSON text; it goes out whole, within one part.
  void addText(std::string text);
  // Appends the base64 text of a file's bytes, read from its current position to its end. A file
  // that has grown beyond kMaxFileBytes by then fails the reply.
  void addFile(ReadableFile file);

  bool finished() const { return pieces_.empty(); }
  // The next part of the text, at most partBytes long except for a piece of JSON text that does
  // not fit (which is never split); fails with the reason when a file cannot be read.
  platform::Outcome<std::string> nextPart(std::size_t partBytes = kReplyPartBytes);
  // The rest of the text as one string.
  platform::Outcome<std::string> rest();

 private:
  struct Piece {
    std::string text;
    ReadableFile file;  // a file piece when its handle is open
    std::uint64_t read = 0;
  };
  // Appends the base64 of up to `room` bytes of text from the file piece; false when it failed.
  bool appendFromFile(Piece& piece, std::string& out, std::size_t room, std::string& error, bool& ended);

  std::deque<Piece> pieces_;
};

}  // namespace rw::shell
