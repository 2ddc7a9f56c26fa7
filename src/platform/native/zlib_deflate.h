// Raw DEFLATE over zlib. Completes before returning.
#pragma once

#include "platform/services.h"

namespace rw::platform {

class ZlibDeflate : public Deflate {
 public:
  void deflateRaw(Bytes input, Completion<Bytes> done) override;
  void inflateRaw(Bytes input, std::size_t limit, Completion<Bytes> done) override;
};

}  // namespace rw::platform
