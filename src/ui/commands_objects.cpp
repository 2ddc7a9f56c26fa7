// Commands that add secondary objects: special symbols and secrets, households, social entities,
// shapes, hyperlinked copies on other GenoMaps (and jumping between them) and bookmarks. The
// index-person mark is the inspector's `index`.
#include "edit/bookmarks.h"
#include "edit/genomaps.h"
#include "edit/household.h"
#include "edit/hyperlinks.h"
#include "edit/presets.h"
#include "edit/shapes.h"
#include "edit/social.h"
#include "edit/symbols.h"
#include "ui/app.h"
#include "ui/command.h"

namespace rw::ui {

namespace {

// Needs exactly one selected person, and says so when refusing; other selected objects do not
// count.
std::optional<Refusal> needsPerson(const App& app, std::string_view) {
  if (!app.singleSelected("Individual")) return Refusal{"Select a person first."};
  return std::nullopt;
}

// An unknown symbol is refused silently before the person check, so only the person message is
// ever shown.
std::optional<Refusal> needsPersonAndSymbol(const App& app, std::string_view symbol) {
  if (symbol != "Immigration" && symbol != "MultipleCultures" && symbol != "Secret") return Refusal{};
  return needsPerson(app, symbol);
}

std::optional<Refusal> needsPeopleTogether(const App& app, std::string_view) {
  if (app.selectedPeople().empty()) return Refusal{"Select the people living together first."};
  return std::nullopt;
}

std::optional<Refusal> needsShapeKind(const App&, std::string_view kind) {
  if (kind != "line" && kind != "figure" && kind != "arrow") return Refusal{};
  return std::nullopt;
}

// Any non-empty name passes, including "*new", which addHyperlink treats as a request to ask for a
// new GenoMap's name.
std::optional<Refusal> needsPersonAndMapName(const App& app, std::string_view map) {
  if (map.empty()) return Refusal{};
  return needsPerson(app, map);
}

std::optional<Refusal> needsPersonAndDirection(const App& app, std::string_view direction) {
  // Both parts are refused silently, unlike needsPerson, which shows its message.
  if ((direction != "next" && direction != "prev") || !app.singleSelected("Individual")) return Refusal{};
  return std::nullopt;
}

// --- actions

void addSymbol(App& app, std::string_view symbol) {
  GenogramDocument& doc = app.editableDocument();
  const XmlElement* person = app.selection().single(doc, "Individual");
  // The refusal guarantees one selected person; the symbol is placed at that person's position on
  // the same GenoMap and replaces the selection only when newSymbol returns an object.
  if (XmlElement* added = newSymbol(doc, symbol, doc.pos(person), doc.mapOf(person)))
    app.selection().replace({objectKey(doc, added)});
}

void addHousehold(App& app, std::string_view) {
  // Every selected key is handed on, people or not; newHousehold does the choosing.
  const std::vector<std::string> keys = app.selection().keys();
  newHousehold(app.editableDocument(), keys);
}

// 160 to the right of the single selected person, else at the canvas centre; selected.
void addEntity(App& app, std::string_view) {
  GenogramDocument& doc = app.editableDocument();
  Point at = app.viewCentre();
  std::optional<std::string> map;
  // A person at (200, 300) puts the entity at (360, 300) on that person's GenoMap; otherwise it
  // lands at the view centre and map stays empty.
  if (const XmlElement* person = app.selection().single(doc, "Individual")) {
    at = doc.pos(person);
    at.x += 160;
    map = doc.mapOf(person);
  }
  XmlElement& entity = newSocialEntity(doc, at, map);
  app.selection().replace({objectKey(doc, &entity)});
}

// Unlike addEntity, the new shape is not selected.
void addShape(App& app, std::string_view kind) { newShape(app.editableDocument(), kind, app.viewCentre()); }

// In one change: the GenoMap when missing, the person's copy on it, made active and selected;
// then the view fits the GenoMap.
void hyperlinkTo(App& app, const std::string& personKey, const std::string& map) {
  // The missing GenoMap, the copy and the switch happen in one change. The lookup by key returns
  // early when the person is gone, for example after a deletion while the name dialog was open.
  // fitToView runs either way.
  app.change([&] {
    GenogramDocument& doc = app.editableDocument();
    const XmlElement* person = findObject(doc, personKey).object;
    if (!person) return;
    if (!isMapName(doc, map)) appendMap(doc, map);
    XmlElement* copy = newHyperlink(doc, *person, map);
    if (!copy) return;
    doc.activeMap(map);
    app.selection().replace({objectKey(doc, copy)});
  });
  app.fitToView();
}

void addHyperlink(App& app, std::string_view map) {
  // The person's key is taken before any dialog, so the answer applies to the person selected when
  // the question was asked.
  const std::string personKey = objectKey(app.document(), app.singleSelected("Individual"));
  if (map != "*new") return hyperlinkTo(app, personKey, std::string(map));
  app.dialogs().askText("Name of the new GenoMap", nextMapName(app.document()),
                        [&app, personKey](std::optional<std::string> answer) {
                          if (!answer) return;
                          const std::string name(trimWhiteSpace(*answer));
                          // An empty answer or an existing name does nothing here, whereas
                          // "hyperlink:NAME" links to an existing GenoMap.
                          if (name.empty() || isMapName(app.document(), name)) return;
                          hyperlinkTo(app, personKey, name);
                        });
}

// The next or previous person of the selected person's hyperlink chain, cyclically: its GenoMap
// shown, selected and centred.
void jumpHyperlink(App& app, std::string_view direction) {
  const GenogramDocument& doc = app.document();
  const XmlElement* person = app.singleSelected("Individual");
  const std::vector<XmlElement*> chain = hyperlinkChain(doc, *person);
  if (chain.size() < 2) return app.toast("This person has no hyperlink on another GenoMap.");
  const std::size_t at = std::find(chain.begin(), chain.end(), person) - chain.begin();
  // Moving back is a step of size-1 so the modulo never goes negative: in a chain of 3 at index 0,
  // "prev" gives (0+2)%3 = 2 and "next" from 2 gives (2+1)%3 = 0.
  const std::size_t step = direction == "next" ? 1 : chain.size() - 1;
  const XmlElement* target = chain[(at + step) % chain.size()];
  app.selection().replace({objectKey(doc, target)});
  // The map is switched before centring, so the target's position is centred on its own GenoMap.
  app.switchMap(doc.mapOf(target));
  const Point p = doc.pos(target);
  app.centreOn(p.x, p.y);
}

void addBookmark(App& app, std::string_view) {
  // The proposed name counts the existing bookmarks: with 2 it is "#3". Names are not checked for
  // duplicates.
  const std::string proposal = "#" + std::to_string(app.document().list("Bookmarks", "Bookmark").size() + 1);
  app.dialogs().askText("Bookmark name", proposal, [&app](std::optional<std::string> answer) {
    if (!answer) return;
    const std::string name(trimWhiteSpace(*answer));
    if (name.empty()) return;
    app.change([&] {
      GenogramDocument& doc = app.editableDocument();
      // The bookmark keeps the active GenoMap, the view centre and the current scale;
      // jumpToBookmark clamps that scale when it is used.
      newBookmark(doc, name, doc.activeMap(), app.viewCentre(), app.viewport().view.s);
    });
  });
}

// hyperlink and bookmarkNew have no .touches; each wraps its edit in app.change inside its dialog
// answer.
constexpr Command kCommands[] = {
    // "sym:Immigration", "sym:MultipleCultures" or "sym:Secret".
    {.id = "sym", .family = true, .label = "New Symbol", .touches = Touches::document,
     .refusal = needsPersonAndSymbol, .action = addSymbol},
    {.id = "household", .label = "New Household", .icon = "household", .touches = Touches::document,
     .refusal = needsPeopleTogether, .action = addHousehold},
    {.id = "entity", .label = "New Social Entity / Organization", .icon = "entity", .touches = Touches::document,
     .action = addEntity},
    // "shape:line", "shape:figure" or "shape:arrow", at the canvas centre.
    {.id = "shape", .family = true, .label = "New Shape", .touches = Touches::document, .refusal = needsShapeKind,
     .action = addShape},
    // "hyperlink:NAME" puts a copy of the person on that GenoMap; "hyperlink:*new" asks for the
    // name of a new one.
    {.id = "hyperlink", .family = true, .label = "Hyperlink to GenoMap", .refusal = needsPersonAndMapName,
     .action = addHyperlink},
    {.id = "hyperlinkJump", .family = true, .label = "Jump to Hyperlink", .refusal = needsPersonAndDirection,
     .action = jumpHyperlink},
    {.id = "bookmarkNew", .label = "New Bookmark", .icon = "bookmark", .action = addBookmark},
};

}  // namespace

std::span<const Command> objectCommands() { return kCommands; }

}  // namespace rw::ui
