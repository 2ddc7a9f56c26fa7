// How the shell serves the page: its own address scheme, the file types it sends, the
// content-security policy, and which addresses the web view may show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw::shell {

// The page's own origin. Everything it loads comes from the assets compiled into the program.
inline constexpr std::string_view kScheme = "rootweaver";
inline constexpr std::string_view kOrigin = "rootweaver://app";
inline constexpr std::string_view kStartPage = "rootweaver://app/index.html";

// Sent with every asset. Nothing but the program's own assets may be loaded or contacted.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' blob: data:; font-src 'self' data:; connect-src 'self' blob: data:; "
    "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The content type of an asset, by the text after the last "." of its name (any letter case).
std::string_view mimeTypeFor(std::string_view path);

// The name of the bundled resource for the (percent-decoded) path of an address of the own
// scheme: "/" and "" give the start page; nothing for paths with "..", empty components, a
// backslash or a NUL, which no asset has.
std::optional<std::string> assetResourcePath(std::string_view path);

// True for an address of the page's own origin.
bool isOwnPage(std::string_view uri);

// True when the web view may follow a navigation to `uri`: the own origin, plus about:, blob: and
// data: addresses (frames and downloads made by the page; a main-frame response from them is
// turned into a download, never shown in place of the page).
bool navigationAllowed(std::string_view uri);

}  // namespace rw::shell
