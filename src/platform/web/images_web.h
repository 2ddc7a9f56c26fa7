// The page's image service: object URLs as references, the browser's decoders
// (createImageBitmap drawn onto an OffscreenCanvas) for pixels, and an SVG picture drawn onto a
// canvas and encoded with toBlob for PNG. Results come back through the shared byte-result
// reporter (pending_bytes.h).
#pragma once

#include <memory>

#include "platform/services.h"

namespace rw::platform {

std::shared_ptr<Images> makeWebImages();

}  // namespace rw::platform
