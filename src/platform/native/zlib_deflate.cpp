#include "platform/native/zlib_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace rw::platform {

namespace {

// zlib counts in 32-bit units; larger buffers are fed in slices.
constexpr std::size_t kSlice = 1u << 30;

}  // namespace

void ZlibDeflate::deflateRaw(Bytes input, Completion<Bytes> done) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    done(Outcome<Bytes>::failure("Could not start the compressor"));
    return;
  }
  Bytes out(deflateBound(&z, static_cast<uLong>(std::min(input.size(), kSlice))) + 64);
  std::size_t inPos = 0, outPos = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    std::size_t inLeft = input.size() - inPos;
    z.next_in = input.data() + inPos;
    z.avail_in = static_cast<uInt>(std::min(inLeft, kSlice));
    if (outPos == out.size()) out.resize(out.size() * 2);
    z.next_out = out.data() + outPos;
    z.avail_out = static_cast<uInt>(std::min(out.size() - outPos, kSlice));
    const uInt inBefore = z.avail_in, outBefore = z.avail_out;
    rc = deflate(&z, inLeft <= kSlice ? Z_FINISH : Z_NO_FLUSH);
    inPos += inBefore - z.avail_in;
    outPos += outBefore - z.avail_out;
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      deflateEnd(&z);
      done(Outcome<Bytes>::failure("Could not compress the document"));
      return;
    }
  }
  deflateEnd(&z);
  out.resize(outPos);
  done(Outcome<Bytes>::success(std::move(out)));
}

void ZlibDeflate::inflateRaw(Bytes input, std::size_t limit, Completion<Bytes> done) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) {
    done(Outcome<Bytes>::failure("Could not start the decompressor"));
    return;
  }
  // The output grows in pieces, each at most twice the one before and never past the limit, so a
  // stream that inflates beyond the limit is refused having allocated no more than the limit,
  // and nothing is copied while the stream is inflated.
  const std::size_t room = limit < std::numeric_limits<std::size_t>::max() ? limit + 1 : limit;
  std::vector<Bytes> pieces;
  std::size_t total = 0;
  std::size_t nextPiece = std::clamp<std::size_t>(input.size() * 4, 1u << 16, 1u << 26);
  std::size_t inPos = 0, used = 0;  // used: bytes written into the last piece
  int rc = Z_OK;
  const char* error = nullptr;
  while (rc != Z_STREAM_END) {
    if (pieces.empty() || used == pieces.back().size()) {
      if (total >= room) {
        error = kInflateLimitMessage.data();
        break;
      }
      pieces.emplace_back(std::min(nextPiece, room - total));
      nextPiece = std::min<std::size_t>(nextPiece * 2, 1u << 28);
      used = 0;
    }
    Bytes& piece = pieces.back();
    const std::size_t inLeft = input.size() - inPos;
    z.next_in = input.data() + inPos;
    z.avail_in = static_cast<uInt>(std::min(inLeft, kSlice));
    z.next_out = piece.data() + used;
    z.avail_out = static_cast<uInt>(std::min(piece.size() - used, kSlice));
    const uInt inBefore = z.avail_in, outBefore = z.avail_out;
    rc = inflate(&z, Z_NO_FLUSH);
    inPos += inBefore - z.avail_in;
    used += outBefore - z.avail_out;
    total += outBefore - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
      error = "The compressed data is damaged";
      break;
    }
    // No progress with all input consumed: the stream ends before its last block.
    if (rc == Z_BUF_ERROR && inPos == input.size() && z.avail_out > 0) {
      error = "The compressed data is incomplete";
      break;
    }
  }
  inflateEnd(&z);
  if (!error && total > limit) error = kInflateLimitMessage.data();
  if (error) {
    done(Outcome<Bytes>::failure(error));
    return;
  }
  Bytes out;
  if (pieces.size() == 1) {
    out = std::move(pieces.front());
  } else {
    out.reserve(total);
    for (Bytes& piece : pieces) {
      out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(std::min(piece.size(), total - out.size())));
      Bytes().swap(piece);  // released as soon as it is copied
    }
  }
  out.resize(total);
  done(Outcome<Bytes>::success(std::move(out)));
}

}  // namespace rw::platform
