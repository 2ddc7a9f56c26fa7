// Byte results of the browser's asynchronous services (compression streams, Web Crypto). A call
// remembers its completion under a request number and hands the number to its JavaScript side,
// which reports back through Module.rwReportBytes(request, ok, bytes, message, wipe); that copies
// the bytes into the app's memory and calls the exported rw_bytes_done.
#pragma once

#include "platform/services.h"

namespace rw::platform {

// Remembers the completion (and input the JavaScript side reads later, kept alive until the call
// completes); gives the request number.
int rememberBytes(Completion<Bytes> done, Bytes keepAlive = {});

// Defines Module.rwReportBytes; called once when the browser services are installed.
void installBytesReporter();

}  // namespace rw::platform
