// The Details pane without one object to edit: the document's overview with the first steps
// and shortcuts when nothing is selected, the actions for several selected objects, and the bare
// head of an object this panel has no editor for.
#include <algorithm>

#include "ui/app.h"
#include "ui/inspector.h"
#include "ui/regions.h"

namespace rw::ui {

namespace {

constexpr KeyMeaning kDesktopShortcuts[] = {
    {"M / W", "New man / woman"},
    {"F", "Partner + family"},
    {"S / D", "Son / daughter"},
    {"P", "Parents"},
    {"E", "Relationship (2 selected)"},
    {"A", "AutoArrange map"},
    {"Shift+drag", "Box select"},
    {"Wheel", "Zoom \xC2\xB7 drag background to pan"},
};

constexpr KeyMeaning kTouchGestures[] = {
    {"Tap", "Select"},
    {"Drag", "Move \xC2\xB7 drag the background to pan"},
    {"Hold", "Menu for what you hold"},
    {"Double-tap", "Edit details"},
    {"Pinch", "Zoom"},
    {"\xE2\x9C\x93", "Select several (zoom bar)"},
};

}  // namespace

void writeOverview(const App& app, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  const std::size_t maps = std::max<std::size_t>(1, doc.genoMaps().size());
  std::string subtitle = std::to_string(doc.people().size()) + " people \xC2\xB7 " +
                         std::to_string(doc.familyCount()) + " families \xC2\xB7 " + std::to_string(maps) + " GenoMap";
  if (maps != 1) subtitle += 's';
  out.head("logo", documentTitle(app.session().name()), subtitle);
  out.beginSection("Get going");
  out.beginButtons();
  out.button({"open", "Open\xE2\x80\xA6", "folder"});
  out.button({"linkPhotos", "Link photo folder\xE2\x80\xA6", "photo"});
  out.endButtons();
  out.endSection();
  if (app.touchMode()) {
    out.beginSection("Gestures");
    out.keyList(kTouchGestures);
  } else {
    out.beginSection("Shortcuts");
    out.keyList(kDesktopShortcuts);
  }
  out.endSection();
}

void writeSeveral(const App& app, PanelWriter& out) {
  out.head("users", std::to_string(app.selection().size()) + " selected", "Drag any of them to move all.");
  out.beginButtons();
  out.button({"arrangeSel", "AutoArrange selection", "arrange", ButtonStyle::primary});
  out.button({"emotional", "Relationship", "relation"});
  out.button({"delete", "Delete", "trash", ButtonStyle::danger});
  out.endButtons();
}

void writeOtherHead(const XmlElement& object, PanelWriter& out) { out.head("file", object.tag, ""); }

}  // namespace rw::ui
