// Which pane shows for a selection, the commit of a field as one change transaction, and the
// helpers the editors share.
#include <algorithm>

#include "edit/ink.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// Panes with no editable fields (several, overview, empty, other) get an empty span, so
// commitInspectorField finds no field and changes nothing.
std::span<const FieldEdit> fieldsOf(PaneKind kind) {
  switch (kind) {
    case PaneKind::person: return personFields();
    case PaneKind::family: return familyFields();
    case PaneKind::childLine: return childLineFields();
    case PaneKind::emotional: return emotionalFields();
    case PaneKind::textBox: return textBoxFields();
    case PaneKind::social: return socialFields();
    case PaneKind::symbol: return symbolFields();
    case PaneKind::household: return householdFields();
    case PaneKind::ink: return inkFields();
    default: return {};
  }
}

// Splits on '\n'. For example, "a\nb" gives {"a","b"} and "a\n\nb" keeps the empty middle line. A
// trailing newline adds no empty line, and empty text gives no lines.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Whether the element holds nothing: no attributes, no elements and no text but white space.
bool holdsNothing(const XmlElement& element) {
  // Any attribute counts as content, so an element that keeps attributes is never pruned by
  // setFieldText.
  if (!element.attrs.empty()) return false;
  // Any child that is not text, or text with non-space characters, counts as content.
  return std::all_of(element.kids.begin(), element.kids.end(),
                     [](const XmlNode& kid) { return kid.isText() && trimWhiteSpace(kid.text).empty(); });
}

// Declared ahead so commitInspectorField can try the ink form first; the definition follows it.
bool commitInkForm(App& app, std::string_view scope, std::string_view name, std::string_view value);

}  // namespace


bool onlyInkSelected(const App& app) {
  // Uses the same classification as the pane choice, so this agrees with the pane that is shown.
  return paneKindOf(app.selection().size(), app.selectedObjects()) == PaneKind::ink;
}

PaneKind paneKindOf(std::size_t keys, const std::vector<XmlElement*>& objects) {
  // Ink is checked before the count, so several strokes still get the ink pane, but only if every
  // key resolved. For example, 3 keys with 3 ink objects give ink, while 3 keys with 2 objects
  // give several.
  if (keys > 0 && objects.size() == keys && std::all_of(objects.begin(), objects.end(), isInk))
    return PaneKind::ink;
  if (keys > 1) return PaneKind::several;
  if (keys == 0) return PaneKind::overview;
  // One key whose object was not found.
  if (objects.empty()) return PaneKind::empty;
  // With one key, only the first object's tag decides the pane.
  const std::string& tag = objects[0]->tag;
  if (tag == "Individual") return PaneKind::person;
  if (tag == "Family") return PaneKind::family;
  if (tag == "PedigreeLink") return PaneKind::childLine;
  if (tag == "EmotionalRelationship") return PaneKind::emotional;
  if (tag == "Label" || tag == "SocialEntity") return PaneKind::textBox;
  if (tag == "SocialRelationship") return PaneKind::social;
  if (tag == "SpecialSymbol" || tag == "Secret") return PaneKind::symbol;
  if (tag == "Household") return PaneKind::household;
  return PaneKind::other;
}

void commitInspectorField(App& app, std::string_view scope, std::string_view id, std::string_view value) {
  constexpr std::string_view prefix = "f-";
  // Ids without the "f-" prefix are ignored.
  if (!id.starts_with(prefix)) return;
  id.remove_prefix(prefix.size());
  const std::size_t dash = id.find('-');
  const std::string_view name = id.substr(0, dash);
  // "f-Width" gives the name "Width" with an empty argument. "f-Foo-bar" gives the name "Foo" and
  // the argument "bar".
  const std::string_view argument = dash == std::string_view::npos ? std::string_view() : id.substr(dash + 1);
  // Ink form choices are panel state, so they are handled before the scope is resolved into
  // document objects.
  if (commitInkForm(app, scope, name, value)) return;

  // The scope holds one object key per line, the same format joinedKeys produces with '\n'.
  const std::vector<std::string> keys = linesOf(scope);
  std::vector<XmlElement*> objects;
  for (const std::string& key : keys)
    if (FoundObject found = findObject(app.document(), key)) objects.push_back(found.object);
  if (keys.empty() || objects.size() != keys.size()) return;  // shown for objects that are gone
  // The pane kind is recomputed from the current objects, so a field commits only if the selection
  // still has the kind that showed it.
  const std::span<const FieldEdit> fields = fieldsOf(paneKindOf(keys.size(), objects));
  const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldEdit& f) { return f.name == name; });
  if (field == fields.end()) return;
  // Every object is checked before anything changes. The first refusal aborts the whole commit, so
  // no object is edited alone.
  if (field->refusal)
    for (const XmlElement* object : objects)
      if (std::optional<std::string_view> message = field->refusal(*object, value)) {
        app.toast(*message);
        app.redraw();  // the field shows the document's value again
        return;
      }
  // All objects are edited inside one app.change call, so an edit to several objects is a single
  // change.
  app.change([&] {
    GenogramDocument& doc = app.editableDocument();
    for (XmlElement* object : objects) field->apply(doc, *object, argument, value);
  });
}

namespace {

// The ink conversion form's choices are the panel's own state, not the document's: they are kept
// for the ink they were made for and redraw the panel (the conversion button depends on them).
bool commitInkForm(App& app, std::string_view scope, std::string_view name, std::string_view value) {
  InspectorState& state = app.inspector();
  // Any name other than the three form fields returns false and leaves the commit to the document
  // path.
  std::string* choice = name == "inkType" ? &state.inkType
                        : name == "inkFrom" ? &state.inkFrom
                        : name == "inkTo"   ? &state.inkTo
                                            : nullptr;
  if (!choice) return false;
  // A new scope clears all three choices. A type chosen for one ink is therefore not kept after
  // another ink is selected and a person is picked.
  if (state.inkScope != scope) {
    state.inkScope = std::string(scope);
    state.inkType.clear();
    state.inkFrom.clear();
    state.inkTo.clear();
  }
  *choice = std::string(value);
  app.redraw();
  return true;
}

}  // namespace

void setFieldText(XmlElement& object, std::string_view path, std::string_view text) {
  // Non-empty text is written along the path. Empty text clears instead, so no empty elements are
  // left behind.
  if (!text.empty()) {
    setPathText(object, path, text);
    return;
  }
  // The elements along the path, outermost first.
  std::vector<XmlElement*> chain{&object};
  for (std::string_view rest = path; !rest.empty();) {
    const std::size_t slash = rest.find('/');
    XmlElement* next = firstChild(chain.back(), rest.substr(0, slash));
    // If any element along the path is missing, there is nothing to clear and nothing is created.
    if (!next) return;  // nothing there to clear
    chain.push_back(next);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  setText(*chain.back(), "");
  // Prunes from the innermost element outward and stops at the first one that still holds
  // something. For path "A/B", an emptied B is removed from A, then A is removed from the object
  // if it is now empty. The object itself is never removed.
  for (std::size_t i = chain.size() - 1; i > 0 && holdsNothing(*chain[i]); --i) removeChild(*chain[i - 1], chain[i]);
}

std::string joinedKeys(const std::vector<std::string>& keys, char separator) {
  std::string joined;
  for (const std::string& key : keys) {
    // The separator goes only between keys. No keys give "", and one key gives that key alone.
    if (!joined.empty()) joined += separator;
    joined += key;
  }
  return joined;
}

std::string trimmed(std::string_view value) { return std::string(trimWhiteSpace(value)); }

std::string upperCase(std::string_view value) {
  std::string upper(value);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::string nameOrId(const GenogramDocument& doc, std::string_view id) {
  const XmlElement* person = doc.byId(id);
  std::string name = person ? doc.displayName(person) : std::string();
  // Falls back to the id when the person is not found or has an empty display name.
  return name.empty() ? std::string(id) : name;
}

std::string parentNames(const GenogramDocument& doc, std::string_view familyId, std::string_view missing) {
  std::string names;
  for (const std::string& parent : doc.parentsOf(familyId)) {
    if (!names.empty()) names += " & ";
    const XmlElement* person = doc.byId(parent);
    const std::string name = person ? doc.displayName(person) : std::string();
    // For each parent, the display name is used. Otherwise missing is used when it is non-empty,
    // and otherwise the parent's id. Names are joined with " & ".
    names += !name.empty() ? name : missing.empty() ? parent : std::string(missing);
  }
  return names;
}

std::vector<Choice> pedigreeChoices() {
  std::vector<Choice> choices;
  // Each choice uses the kind as both its value and its label.
  for (std::string_view kind : pedigreeKinds()) choices.push_back({std::string(kind), std::string(kind)});
  return choices;
}

void setLinkKind(XmlElement& link, std::string_view kind) { link.setAttr("PedigreeLink", kind); }

}  // namespace rw::ui
