// The editor with IvarKingOfDublin.ged (1,288 people) imported and arranged, in a window that
// shows nothing, for the benchmarks of the app's own work on a large tree. Made once per program.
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
  std::string firstPerson;  // the ID of the document's first individual

  IvarEditor() : QuietEditor(rw::readGedcom(readIvar()), "IvarKingOfDublin.gno") {
    firstPerson = std::string(app->document().individuals().front()->attr("ID"));
    app->redraw();
  }
};

inline IvarEditor& ivarEditor() {
  static IvarEditor instance;
  return instance;
}

}  // namespace rw::bench
