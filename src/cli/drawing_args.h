// The drawing options the commands that draw share: --map, --notation and --photos.
#pragma once

#include <string>

#include "cli/cli.h"
#include "render/renderer.h"

namespace rw::cli {

// The GenoMap named by --map (it must exist when the document lists GenoMaps), else the active one.
std::string chosenMap(const GenogramDocument& doc, const Args* args);

// The notation of --notation; with --photos DIR, the images in that folder linked and shown in
// picture mode (the document must outlive the options).
RenderOptions chosenOptions(const Args* args, const GenogramDocument& doc);

}  // namespace rw::cli
