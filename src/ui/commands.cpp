// The command dispatcher and the keyboard map. Every control carrying a command id, and every
// mapped key, ends in runCommand; an unknown id does nothing.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>

#include "edit/create.h"
#include "layout/arrange_document.h"
#include "platform/base64.h"
#include "platform/json.h"
#include "ui/app.h"

namespace rw::ui {

namespace {

// Each char is cast to unsigned char first, because std::tolower with a negative value other than
// EOF is undefined.
std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The new person is placed at the centre of the view, on the active map. Inside the same change,
// it becomes the only selected object.
void App::createPerson(std::string_view gender) {
  change([this, gender] {
    XmlElement& person = newIndividual(state_.doc, gender, viewCentre(), state_.doc.activeMap());
    state_.selection = {objectKey(state_.doc, &person)};
  });
}

// Returns true when the id named a known command, even if that command then refused or did
// nothing; an unknown id runs nothing and returns false. Family ids are tried first and need a
// colon after the first character. The plain table is built again on every call because its
// handlers capture this and st. The family table is static because its entries get the App as an
// argument.
bool App::runCommand(std::string_view id) {
  using Handler = std::function<void()>;
  AppState& st = state_;

  // Family commands: a name, a colon after its first character, and an argument.
  auto colon = id.find(':');
  if (colon != std::string_view::npos && colon > 0) {
    std::string_view family = id.substr(0, colon), arg = id.substr(colon + 1);
    static const std::unordered_map<std::string_view, void (*)(App&, std::string_view)> families = {
        {"zoom",
         [](App& app, std::string_view percent) {
           // Uses the same rules as positiveNumberArgument. "150" sets the scale to 1.5. The
           // centre is read before the scale changes and restored afterwards, so the world point
           // in the middle of the view stays put.
           char* end = nullptr;
           std::string text(percent);
           double p = std::strtod(text.c_str(), &end);
           if (text.empty() || end != text.c_str() + text.size() || !(p > 0) || !std::isfinite(p)) return;
           Point centre = app.viewCentre();
           app.state_.view.s = p / 100;
           app.centreOn(centre.x, centre.y);
         }},
        {"tab",
         [](App& app, std::string_view tab) {
           // Only these two tab names are taken; any other argument leaves the inspector as it is.
           if (tab != "details" && tab != "problems") return;
           app.state_.inspectorTab = std::string(tab);
           app.redraw();
         }},
    };
    auto it = families.find(family);
    if (it == families.end()) return false;
    it->second(*this, arg);
    return true;
  }

  const std::unordered_map<std::string_view, Handler> plain = {
      {"new", [this] { newDocument(); }},
      {"open",
       [this] {
         // With no shell present, the command falls back to the page's file picker control. With a
         // shell, the shell shows its own dialog, and its reply goes to pickedByShell with gedcom
         // set to false.
         if (!facts_.shellPresent) {
           clickPicker("file");
           return;
         }
         host_.shellInvoke("open_dialog",
                           R"({"multiple":false,"directory":false,"filters":[{"name":"GenoPro document","extensions":["gno","xml"]}]})",
                           [this](bool ok, std::string result) { pickedByShell(ok, result, false); });
       }},
      {"import",
       [this] {
         if (!facts_.shellPresent) {
           clickPicker("file");
           return;
         }
         host_.shellInvoke("open_dialog",
                           R"({"multiple":false,"directory":false,"filters":[{"name":"GEDCOM","extensions":["ged"]}]})",
                           [this](bool ok, std::string result) { pickedByShell(ok, result, true); });
       }},
      {"save", [this] { saveDocument(false); }},
      {"saveXml", [this] { saveDocument(true); }},
      {"undo", [this] { undo(); }},
      {"redo", [this] { redo(); }},
      {"selectAll",
       [this, &st] {
         // Only individuals and families on the active map are gathered, individuals first. This
         // list replaces the selection as a whole.
         std::vector<std::string> ids;
         std::string map = st.doc.activeMap();
         for (auto* p : st.doc.individuals())
           if (st.doc.mapOf(p) == map) ids.push_back(objectKey(st.doc, p));
         for (auto* f : st.doc.families())
           if (st.doc.mapOf(f) == map) ids.push_back(objectKey(st.doc, f));
         st.selection = std::move(ids);
         redraw();
       }},
      {"selectNone",
       [this, &st] {
         st.selection.clear();
         redraw();
       }},
      {"readOnly",
       [this, &st] {
         st.readOnly = !st.readOnly;
         toast(st.readOnly ? "Read-only: the document can't be changed" : "Editing enabled");
         redraw();
       }},
      {"theme",
       [this, &st] {
         // The next theme is chosen from isDark() and not from the stored string. It is set on the
         // element the empty id names and saved with the preferences.
         st.theme = isDark() ? "light" : "dark";
         host_.setAttr("", "data-theme", st.theme);
         savePrefs();
         redraw();
       }},
      {"recovery",
       [this, &st] {
         // The flag flips before saveRecoveryCopy runs, so that call sees the new setting.
         st.keepRecovery = !st.keepRecovery;
         savePrefs();
         saveRecoveryCopy();
         toast(st.keepRecovery ? "A recovery copy is kept on this device"
                               : "Recovery copy deleted; nothing is stored between sessions");
       }},
      {"gridLines",
       [this, &st] {
         st.gridLines = !st.gridLines;
         savePrefs();
         redraw();
       }},
      {"panelLeft",
       [this] {
         // Closing or opening the left panel needs the view applied again, while the right panel
         // needs a redraw. When the right panel closes, focus moves to its toggle.
         setPanel(false, !noLeft_);
         applyView();
       }},
      {"panelRight",
       [this] {
         setPanel(true, !noRight_);
         redraw();
         if (noRight_) host_.focus("detailsToggle");
       }},
      {"zoomin", [this] { zoomAbout(1.25); }},
      {"zoomout", [this] { zoomAbout(0.8); }},
      {"zoom100",
       [this, &st] {
         // Has the same effect as "zoom:100": the scale returns to 1 and the centre point is kept.
         Point centre = viewCentre();
         st.view.s = 1;
         centreOn(centre.x, centre.y);
       }},
      {"fit", [this] { fitToView(); }},
      {"male", [this] { createPerson("M"); }},
      {"female", [this] { createPerson("F"); }},
      {"pet", [this] { createPerson("P"); }},
      {"spouse",
       [this, &st] {
         // The person's ID is copied before the change starts. After newMate, the first parent of
         // the new family that is not this person gets selected. If there is no family, or no
         // other parent, the selection stays as it was.
         XmlElement* person = singleSelected("Individual");
         if (!person) {
           toast("Select a person first.");
           return;
         }
         std::string personId(person->attr("ID"));
         change([&st, person, personId] {
           MateResult mate = newMate(st.doc, *person);
           std::string fam(mate.family ? mate.family->attr("ID") : "");
           for (const auto& parent : st.doc.parentsOf(fam))
             if (parent != personId) {
               st.selection = {parent};
               return;
             }
         });
       }},
      {"son", [this] { childCommand("M"); }},
      {"daughter", [this] { childCommand("F"); }},
      {"child", [this] { childCommand(""); }},
      {"parents",
       [this, &st] {
         // The new parents' family becomes the selection, not either new parent.
         XmlElement* person = singleSelected("Individual");
         if (!person) {
           toast("Select a person first.");
           return;
         }
         change([&st, person] {
           XmlElement& family = newParents(st.doc, *person);
           st.selection = {objectKey(st.doc, &family)};
         });
       }},
      {"emotional",
       [this, &st] {
         // Both counts must equal two. A selection of two people plus a family is therefore
         // refused, even though selectedPeople returns two. The new relationship always has the
         // type "Friendship".
         auto people = selectedPeople();
         if (people.size() != 2 || st.selection.size() != 2) {
           toast("Select exactly two people (Shift+click).");
           return;
         }
         std::string a(people[0]->attr("ID")), b(people[1]->attr("ID"));
         change([&st, a, b] { newEmotionalRelationship(st.doc, a, b, "Friendship"); });
       }},
      {"label",
       [this, &st] {
         change([this, &st] { newLabel(st.doc, viewCentre(), st.doc.activeMap()); });
       }},
      {"arrange", [this, &st] { change([&st] { autoArrange(st.doc, st.doc.activeMap()); }); }},
      {"arrangeSel",
       [this, &st] {
         // Needs at least two selected objects. The ids are copied so that the arrangement works
         // on the selection as it was before the change.
         if (st.selection.size() < 2) {
           toast("Select the people and families to arrange first (Shift+drag).");
           return;
         }
         std::vector<std::string> ids = st.selection;
         change([&st, ids] { autoArrange(st.doc, st.doc.activeMap(), ids); });
       }},
      {"arrangeTrivial", [this, &st] { change([&st] { trivialArrange(st.doc, st.doc.activeMap()); }); }},
  };
  auto it = plain.find(id);
  if (it == plain.end()) return false;
  it->second();
  return true;
}

// Works on one selected person or family. An empty gender is passed on for a plain "child", and
// the link is always "Biological". The new child becomes the selection.
void App::childCommand(std::string_view gender) {
  XmlElement* target = singleSelected();
  if (!target || (target->tag != "Individual" && target->tag != "Family")) {
    toast("Select a person or a family first.");
    return;
  }
  change([this, target, gender] {
    XmlElement& child = newChild(state_.doc, *target, gender, "Biological");
    state_.selection = {objectKey(state_.doc, &child)};
  });
}

// The shell's result is a JSON array of paths. Failure, bad JSON, an empty array or a non-string
// first item all count as a cancel, and only the first path is used. The path then goes back to
// the shell as {"path":"..."} to have the file read. The file name kept for the document is the
// text after the last slash or backslash, so "C:\docs\tree.ged" gives "tree.ged".
void App::pickedByShell(bool ok, const std::string& result, bool gedcom) {
  if (!ok) return;
  json::Value paths;
  try {
    paths = json::parse(result);
  } catch (const std::exception&) {
    return;
  }
  if (!paths.isArray() || paths.items().empty() || !paths.items()[0].isString()) return;  // cancelled
  std::string path = paths.items()[0].asString();
  std::string args = "{\"path\":";
  json::appendQuoted(args, path);
  args += "}";
  host_.shellInvoke("read_file", args, [this, path, gedcom](bool read, std::string reply) {
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    if (!read) {
      // The shell names the path in its message; the user is told the file's name and the reason.
      const std::string prefix = "could not read " + path + ": ";
      // If the shell's message begins with "could not read <path>: ", that part is cut off, so
      // only the reason follows the file name. Any other message is shown whole.
      toast("Could not open " + name + ": " + (reply.rfind(prefix, 0) == 0 ? reply.substr(prefix.size()) : reply));
      return;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
      const json::Value text = json::parse(reply);
      // Swapping with an empty string releases the reply's buffer before base64 decoding adds a
      // second large copy.
      std::string().swap(reply);  // the file's text is held once while it is decoded
      if (text.isString()) bytes = platform::base64Decode(text.asString());
    } catch (const std::exception&) {
    }
    // A reply that is not a JSON string, or whose base64 fails to decode, is dropped without a
    // message.
    if (!bytes) return;
    if (gedcom) importGedcomFile(std::move(name), std::move(*bytes));
    else openFile(std::move(name), std::move(*bytes));
  });
}

// Returns true when the key was used, so the platform's default is skipped. While a dialog is open
// or a text field has focus, every key passes through. The run helper reports a key as used
// whatever runCommand returns. Keys are compared in lower case, so only Shift tells "a" from "A".
bool App::onKey(std::string_view key, bool ctrl, bool shift, bool alt, bool meta, bool inTextField) {
  (void)alt;
  if (dialogOpen()) return false;  // the dialog's own keys (Escape) are taken before this
  if (inTextField) return false;
  std::string k = lower(key);
  auto run = [this](std::string_view command) {
    runCommand(command);
    return true;
  };
  if (ctrl || meta) {
    if (k == "z") return run(shift ? "redo" : "undo");
    static const std::unordered_map<std::string, std::string_view> withCtrl = {
        {"y", "redo"}, {"s", "save"}, {"o", "open"}, {"a", "selectAll"}, {"p", "print"},
        {"c", "copy"}, {"x", "cut"}, {"v", "paste"}, {"f", "find"}};
    auto it = withCtrl.find(k);
    if (it != withCtrl.end()) return run(it->second);
    // Ctrl or Meta with a digit from 1 to 9 becomes a family call: "3" gives "bookmark:3".
    if (k.size() == 1 && k[0] >= '1' && k[0] <= '9') return run("bookmark:" + k);
    return false;  // other combinations pass through untouched
  }
  // In touch mode with the right panel open, Escape closes the panel. Otherwise it clears the
  // selection.
  if (k == "escape") {
    if (touchMode_ && !noRight_) runCommand("panelRight");
    else runCommand("selectNone");
    return false;  // Escape keeps the platform's own handling
  }
  if (k == "enter") {
    if (state_.selection.empty()) return false;
    return run("properties");
  }
  // Checked before the plain table, where "a" alone means "arrange".
  if (shift && k == "a") return run("arrangeSel");
  // Shift is ignored here, so a shifted letter runs the same command as the plain letter. Delete
  // and Backspace both delete.
  static const std::unordered_map<std::string, std::string_view> plainKeys = {
      {"m", "male"},      {"w", "female"},  {"f", "spouse"},  {"s", "son"},      {"d", "daughter"},
      {"p", "parents"},   {"e", "emotional"}, {"l", "label"}, {"a", "arrange"},  {"delete", "delete"},
      {"backspace", "delete"}, {"+", "zoomin"}, {"=", "zoomin"}, {"-", "zoomout"}, {"0", "fit"}};
  auto it = plainKeys.find(k);
  if (it == plainKeys.end()) return false;
  return run(it->second);
}

}  // namespace rw::ui
