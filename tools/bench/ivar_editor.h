// The editor with IvarKingOfDublin.ged (1,288 people, imported and arranged) open on a canvas of
// the given size, its window a host that shows nothing, so that what a benchmark times is the
// app's own work. No recovery copy or case library is written to the machine.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "edit/gedcom_import.h"
#include "quiet_editor.h"

namespace rw::bench {

inline std::string readIvar() {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/IvarKingOfDublin.ged", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw std::runtime_error("fixture missing: IvarKingOfDublin.ged");
  return text;
}

struct IvarEditor : QuietEditor {
  IvarEditor(double canvasWidth, double canvasHeight)
      : QuietEditor(rw::readGedcom(readIvar()), "IvarKingOfDublin.gno", canvasWidth, canvasHeight) {}
};

}  // namespace rw::bench
