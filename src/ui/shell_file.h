// The shell's answer to read_file: the file's bytes as base64 text inside a JSON string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rw::ui {

// The bytes of the file; nothing when the reply is not a JSON string of well-formed base64. The
// reply is released while it is decoded, so a large file is held about once.
std::optional<std::vector<std::uint8_t>> fileFromShellReply(std::string reply);

}  // namespace rw::ui
