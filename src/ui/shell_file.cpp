/*
 * Parses and decodes the shell's reply; any exception thrown on the way becomes no result.
 */
#include "ui/shell_file.h"

#include <stdexcept>

#include "platform/base64.h"
#include "platform/json.h"

namespace rw::ui {

std::optional<std::vector<std::uint8_t>> fileFromShellReply(std::string reply) {
  try {
    const json::Value text = json::parse(reply);
    // Swapping with an empty string frees the reply's memory before the decoding.
    std::string().swap(reply);
    if (text.isString()) return platform::base64Decode(text.asString());
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace rw::ui
