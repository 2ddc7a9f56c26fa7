// The page's image service: object URLs as references, the browser's decoders
// (createImageBitmap drawn onto an OffscreenCanvas) for pixels, and for PNG the SVG tiles read as
// images and drawn one at a time, put together and encoded by a worker's OffscreenCanvas
// (web/canvas-worker.js), or by a canvas of the page where no worker can draw. Results come back
// through the shared byte-result reporter (pending_bytes.h).
#pragma once

#include <memory>

#include "platform/services.h"

namespace rw::platform {

std::shared_ptr<Images> makeWebImages();

}  // namespace rw::platform
