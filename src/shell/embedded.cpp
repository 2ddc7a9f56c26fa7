#include "shell/embedded.h"

// The files are taken in whole by the assembler. The bundle is aligned because GResource reads
// it in place; the script is followed by a NUL so it can also be used as a C string.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    "rw_web_bundle_start:\n"
    ".incbin \"" RW_WEB_BUNDLE "\"\n"
    "rw_web_bundle_end:\n"
    ".balign 16\n"
    "rw_bridge_script_start:\n"
    ".incbin \"" RW_BRIDGE_SCRIPT "\"\n"
    "rw_bridge_script_end:\n"
    ".byte 0\n"
    ".previous\n");

extern "C" {
extern const char rw_web_bundle_start[] __asm__("rw_web_bundle_start");
extern const char rw_web_bundle_end[] __asm__("rw_web_bundle_end");
extern const char rw_bridge_script_start[] __asm__("rw_bridge_script_start");
extern const char rw_bridge_script_end[] __asm__("rw_bridge_script_end");
}

namespace rw::shell {

std::string_view webBundle() {
  return {rw_web_bundle_start, static_cast<std::size_t>(rw_web_bundle_end - rw_web_bundle_start)};
}

std::string_view bridgeScript() {
  return {rw_bridge_script_start,
          static_cast<std::size_t>(rw_bridge_script_end - rw_bridge_script_start)};
}

}  // namespace rw::shell
