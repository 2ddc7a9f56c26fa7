// Warming the page's compiled code. The page's WebAssembly engine compiles each function the
// first time it runs with a quick, slow-code compiler and optimises it only after it has run for a
// while, so the first import and drawing of a large file would run several times slower than
// later ones. Shortly after start, while the user has not acted yet, the app runs the import,
// arrangement, XML and drawing paths once on a small generated family, without touching the
// document or the window.
#pragma once

#include <cstddef>
#include <string>

#include "render/renderer.h"

namespace rw::ui {

// A GEDCOM text of a generated family: a first couple, `children` children for every couple, and
// a spouse for every child except in the last of `generations` generations. People carry names,
// birth and death events with places, and notes.
std::string sampleGedcom(int generations, int children);

// Imports and arranges the sample, writes and reads its XML and draws it; gives the size of the
// drawing.
std::size_t exerciseDocumentPaths(const RenderOptions& options);

}  // namespace rw::ui
