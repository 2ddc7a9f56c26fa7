/*
 * Builds reply text a part at a time from a queue of pieces, each either text or an open file.
 * nextPart takes pieces from the front, copying text whole and reading each file in chunks that it
 * base64-encodes; rest joins all the remaining parts. A failed read drops everything still queued.
 */
#include "shell/reply.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base64.h"

namespace rw::shell {

using platform::Outcome;

void ReplyText::addText(std::string text) {
  // Text after text joins the last text piece, so adjacent JSON text stays one piece and is never
  // split between parts.
  if (!pieces_.empty() && !pieces_.back().file.handle) {
    pieces_.back().text += text;
    return;
  }
  pieces_.push_back(Piece{std::move(text), {}, 0});
}

void ReplyText::addFile(ReadableFile file) { pieces_.push_back(Piece{{}, std::move(file), 0}); }

bool ReplyText::appendFromFile(Piece& piece, std::string& out, std::size_t room, std::string& error, bool& ended) {
  // Whole groups of three bytes, so that the pieces of base64 join without padding.
  const std::size_t want = room / 4 * 3;
  const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[want]);
  const long long got = readUpTo(piece.file.handle.fd(), buffer.get(), want);
  if (got < 0) {
    error = std::strerror(errno);
    return false;
  }
  piece.read += static_cast<std::uint64_t>(got);
  if (piece.read > kMaxFileBytes) {
    error = kFileTooLargeMessage;
    return false;
  }
  platform::appendBase64(out, buffer.get(), static_cast<std::size_t>(got));
  // A short read counts as the end of the file. A file that ends exactly at a chunk boundary ends
  // on the next call, which reads nothing.
  ended = static_cast<std::size_t>(got) < want;
  return true;
}

Outcome<std::string> ReplyText::nextPart(std::size_t partBytes) {
  std::string out;
  std::string error;
  while (!pieces_.empty()) {
    Piece& piece = pieces_.front();
    if (!piece.file.handle) {
      if (!out.empty() && out.size() + piece.text.size() > partBytes) break;
      out += piece.text;
      pieces_.pop_front();
      continue;
    }
    const std::size_t room = partBytes > out.size() ? partBytes - out.size() : 0;
    // Fewer than four characters cannot hold one base64 group, so the file continues in the next
    // part.
    if (room < 4) break;
    bool ended = false;
    if (!appendFromFile(piece, out, room, error, ended)) {
      pieces_.clear();
      return Outcome<std::string>::failure(error);
    }
    if (!ended) break;  // the part is full
    pieces_.pop_front();
  }
  return Outcome<std::string>::success(std::move(out));
}

Outcome<std::string> ReplyText::rest() {
  std::string whole;
  while (!finished()) {
    Outcome<std::string> part = nextPart();
    if (!part.ok) return part;
    whole += part.value;
  }
  return Outcome<std::string>::success(std::move(whole));
}

}  // namespace rw::shell
