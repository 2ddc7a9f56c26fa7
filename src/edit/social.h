// Social entities (organisations drawn as boxes) and the social relationships that connect people
// and entities.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"

namespace rw {

// A new SocialEntity "Organization": a 160 by 80 box centred on the grid-rounded point, on the
// map (default: the active map).
XmlElement& newSocialEntity(GenogramDocument& doc, Point p, const std::optional<std::string>& map = std::nullopt);

// A new SocialRelationship from the first object to the second with the connection, drawn as a
// solid line with an arrow at the second end.
XmlElement& newSocialRelationship(GenogramDocument& doc, std::string_view firstId, std::string_view secondId,
                                  std::string_view connection = "Other");

}  // namespace rw
