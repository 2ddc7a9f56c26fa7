// The Enhanced Metafile of a stand-alone picture (exportPicture), for pasting into word
// processors as vector graphics. The writer reads the picture's SVG markup back with the XML
// reader and turns the elements the renderer produces (rect, circle, polygon, path, text, image)
// into EMF records, at 8 logical units per drawing unit, with pens and brushes from the inherited
// paint and clip paths from clipPath elements.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/xml.h"
#include "platform/services.h"

namespace rw {

// Decoded images by the exact href text of the picture's image elements. An image element whose
// href is not in the table is left out of the metafile.
using EmfImageTable = std::unordered_map<std::string, platform::Pixels>;

// The colour as a COLORREF (red + green x 256 + blue x 65536): nothing for a missing or empty
// value, "none" and "transparent"; "#rrggbb" and "#rgb"; the selection colour #2563EB for a
// "var(...)" value; black for anything else.
std::optional<std::uint32_t> colorRef(std::string_view colour);

// The root svg element of picture markup, a leading XML declaration allowed. Throws XmlError.
std::unique_ptr<XmlElement> parsePictureSvg(std::string_view svg);

// The whole metafile of a picture.
platform::Bytes toEmf(std::string_view svg, const EmfImageTable& images);
platform::Bytes toEmf(const XmlElement& svg, const EmfImageTable& images);

}  // namespace rw
