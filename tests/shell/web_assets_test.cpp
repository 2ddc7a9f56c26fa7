/*
 * Tests the web asset rules of the shell. mimeTypeFor picks a content type from the last extension
 * in any case, with application/octet-stream when it does not know the extension.
 * assetResourcePath maps a request path into the /app bundle or refuses it. isOwnPage and
 * navigationAllowed decide which addresses count as the app's own and which may be navigated to.
 * kContentSecurityPolicy is checked as text.
 */
#include "shell/web_assets.h"

#include <gtest/gtest.h>

namespace rw::shell {
namespace {

TEST(WebAssets, ContentTypesByExtension) {
  // Only the final extension counts, so ".tar.gz" falls back to octet-stream. The extension is
  // looked for in the last component only.
  const char* cases[][2] = {
      {"/app/index.html", "text/html"},
      {"/app/app.wasm", "application/wasm"},
      {"/app/js/host.js", "text/javascript"},
      {"/app/boot.mjs", "text/javascript"},
      {"/app/style.css", "text/css"},
      {"/app/STYLE.CSS", "text/css"},
      {"/app/icons/logo.svg", "image/svg+xml"},
      {"/app/font.woff2", "font/woff2"},
      {"/app/data.json", "application/json"},
      {"/app/manifest.webmanifest", "application/manifest+json"},
      {"/app/archive.tar.gz", "application/octet-stream"},
      {"/app/README", "application/octet-stream"},
      {"/app/dir.css/file", "application/octet-stream"},  // a dot in a folder name is no extension
  };
  for (const auto& c : cases) EXPECT_EQ(mimeTypeFor(c[0]), c[1]) << c[0];
}

TEST(WebAssets, AssetPathsStayInsideTheBundle) {
  struct Case {
    const char* path;
    std::optional<std::string> resource;
  };
  // An empty path and "/" both give the index page. A path without a leading slash is refused, as
  // is any path with a "." or ".." component, an empty component, a trailing slash, or a
  // backslash.
  const Case cases[] = {
      {"/", "/app/index.html"},
      {"", "/app/index.html"},
      {"/index.html", "/app/index.html"},
      {"/js/host.js", "/app/js/host.js"},
      {"/../shell/x", std::nullopt},
      {"/js/../index.html", std::nullopt},
      {"/./index.html", std::nullopt},
      {"//index.html", std::nullopt},
      {"/js/", std::nullopt},
      {"/a\\b", std::nullopt},
      {"index.html", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(assetResourcePath(c.path), c.resource) << c.path;
  // The explicit length keeps the NUL in the view, which a plain const char* would cut off.
  EXPECT_EQ(assetResourcePath(std::string_view("/a\0b", 4)), std::nullopt);
}

TEST(WebAssets, OnlyTheOwnOriginIsShown) {
  struct Case {
    const char* uri;
    bool own;
    bool navigable;
  };
  // Own means scheme rootweaver and host exactly app; a query or fragment does not matter. blob,
  // data and about addresses are not own but may be navigated to. Every other address is neither.
  const Case cases[] = {
      {"rootweaver://app/index.html", true, true},
      {"rootweaver://app/index.html?open=1#x", true, true},
      {"rootweaver://app", true, true},
      {"rootweaver://application/index.html", false, false},
      {"rootweaver://app.example.com/", false, false},
      {"rootweaver://other/index.html", false, false},
      {"https://rootweaver.app/download", false, false},
      {"http://127.0.0.1:8080/", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"blob:rootweaver://app/5f0c", false, true},
      {"data:text/plain,hello", false, true},
      {"about:blank", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isOwnPage(c.uri), c.own) << c.uri;
    EXPECT_EQ(navigationAllowed(c.uri), c.navigable) << c.uri;
  }
}

TEST(WebAssets, PolicyAllowsOnlyOwnOriginAndWasmCompilation) {
  const std::string policy(kContentSecurityPolicy);
  EXPECT_NE(policy.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos);
  // "'wasm-unsafe-eval'" does not contain "'unsafe-eval'", because a '-' stands before that quote,
  // so this finds only a bare unsafe-eval source.
  EXPECT_EQ(policy.find("'unsafe-eval'"), std::string::npos);
  // No "http" anywhere rules out any http or https source.
  EXPECT_EQ(policy.find("http"), std::string::npos);
  EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos);
}

}  // namespace
}  // namespace rw::shell
