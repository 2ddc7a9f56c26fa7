/*
 * Decides how the shell serves its page: which resource under /app answers a request path, which
 * MIME type a path gets from its extension, and which addresses the view may navigate to.
 */
#include "shell/web_assets.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rw::shell {

namespace {

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool startsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

}  // namespace

std::string_view mimeTypeFor(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
      {"html", "text/html"},        {"htm", "text/html"},
      {"js", "text/javascript"},    {"mjs", "text/javascript"},
      {"css", "text/css"},          {"wasm", "application/wasm"},
      {"json", "application/json"}, {"map", "application/json"},
      {"svg", "image/svg+xml"},     {"png", "image/png"},
      {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},         {"webp", "image/webp"},
      {"ico", "image/x-icon"},      {"woff", "font/woff"},
      {"woff2", "font/woff2"},      {"ttf", "font/ttf"},
      {"otf", "font/otf"},          {"txt", "text/plain"},
      {"xml", "application/xml"},   {"webmanifest", "application/manifest+json"},
  }};
  // A path without '/' is taken whole, since npos + 1 wraps to 0. 'Logo.PNG' gives image/png,
  // while 'a.tar.gz' and 'a.' give application/octet-stream.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string ext = asciiLower(name.substr(dot + 1));
  for (const auto& [key, type] : kTypes) {
    if (key == ext) return type;
  }
  return "application/octet-stream";
}

std::optional<std::string> assetResourcePath(std::string_view path) {
  if (path.empty() || path == "/") return std::string("/app/index.html");
  if (path.front() != '/') return std::nullopt;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t i = 1;
  // Every segment must be non-empty and neither '.' nor '..'. '/a/' fails on its empty last
  // segment, and '/js/app.js' maps to '/app/js/app.js'.
  while (i <= path.size()) {
    const std::size_t end = std::min(path.find('/', i), path.size());
    const std::string_view part = path.substr(i, end - i);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    i = end + 1;
  }
  return "/app" + std::string(path);
}

bool isOwnPage(std::string_view uri) {
  // The origin must be followed by '/' or by nothing, so the origin text followed directly by more
  // characters is not counted as the own page.
  return startsWith(uri, std::string(kOrigin) + "/") || uri == kOrigin;
}

bool navigationAllowed(std::string_view uri) {
  return isOwnPage(uri) || startsWith(uri, "about:") || startsWith(uri, "blob:") ||
         startsWith(uri, "data:");
}

}  // namespace rw::shell
