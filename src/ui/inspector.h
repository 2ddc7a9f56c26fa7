// The details inspector, the right panel: its Details pane edits what is selected, its Problems
// pane lists the problem spotter's findings. Both are rebuilt from the document on every redraw
// (region_inspector.cpp); each pane kind is written by its own file (inspector_*.cpp) with the
// PanelWriter, and each field's commit is one entry of that kind's field table, run as one change
// transaction.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/problems.h"
#include "model/document.h"
#include "ui/document_session.h"
#include "ui/panel_writer.h"

namespace rw::ui {

class App;

// The problem spotter's findings for one state of the document and one day: the count, and the
// list when it was asked for.
struct FoundProblems {
  DocumentSession::Moment moment;
  int today = 0;
  std::size_t count = 0;
  std::optional<std::vector<Problem>> list;
};
// The findings for the session's document as it is today, looked for again only when the
// document or the day changed since `kept`; `listed` asks for the list too (the Problems pane),
// else the checks only count (the badge), which spares every message. A change of the document's
// settings alone (switching GenoMaps) keeps the count, which reads none of them; the list's
// messages name people as the settings say, so it is made again.
const FoundProblems& currentProblems(const DocumentSession& session, int today, bool listed,
                                     std::optional<FoundProblems>& kept);

// What the inspector remembers between redraws.
struct InspectorState {
  // The selection (keys joined by commas) the Details pane last showed: the pane scrolls to the
  // top when it changes.
  std::optional<std::string> shownSelection;
  // The problems of the document (its root and its changes) on the day they were found for:
  // counted for the badge, and listed only while the Problems pane shows (currentProblems).
  std::optional<FoundProblems> problems;
  // The ink conversion form: the ink it was filled for (keys, one per line) and its choices.
  std::string inkScope, inkType, inkFrom, inkTo;
};

// What the Details pane shows for a set of selected objects.
enum class PaneKind {
  empty,      // an id that does not resolve
  overview,   // nothing selected
  several,    // more than one id
  ink,        // only ink shapes
  person,     // Individual
  family,     // Family (a couple line)
  childLine,  // PedigreeLink
  emotional,  // EmotionalRelationship
  textBox,    // Label, SocialEntity
  social,     // SocialRelationship
  symbol,     // SpecialSymbol, Secret
  household,  // Household
  other,      // anything else: a head only
};

// The pane for `keys` selected, whose resolvable objects are `objects` (in key order).
PaneKind paneKindOf(std::size_t keys, const std::vector<XmlElement*>& objects);
// Whether the selection is not empty and all of it is ink (what the ink conversions work on).
bool onlyInkSelected(const App& app);

// --- the panes (each appends to the writer)
void writeOverview(const App& app, PanelWriter& out);
void writeSeveral(const App& app, PanelWriter& out);
void writePersonEditor(const App& app, const XmlElement& person, PanelWriter& out);
void writeFamilyEditor(const App& app, const XmlElement& family, PanelWriter& out);
void writeChildLineEditor(const App& app, const XmlElement& link, PanelWriter& out);
void writeEmotionalEditor(const App& app, const XmlElement& relationship, PanelWriter& out);
void writeTextBoxEditor(const App& app, const XmlElement& box, PanelWriter& out);
void writeSocialEditor(const App& app, const XmlElement& relationship, PanelWriter& out);
void writeSymbolEditor(const App& app, const XmlElement& symbol, PanelWriter& out);
void writeHouseholdEditor(const App& app, const XmlElement& household, PanelWriter& out);
void writeOtherHead(const XmlElement& object, PanelWriter& out);
void writeInkEditor(const App& app, const std::vector<XmlElement*>& shapes, const InspectorState& state,
                    PanelWriter& out);
// The "What this means" section of a couple line, child line or emotional relationship; nothing
// for other objects.
void writeMeaning(const App& app, const XmlElement& object, PanelWriter& out);

// The Problems pane's markup.
std::string problemsMarkup(const std::vector<Problem>& problems);

// --- field commits

// One field of a pane and what committing it does. `argument` is the part of the field's name
// after its first "-" ("link-2" gives "2"), `value` what the user entered.
struct FieldEdit {
  std::string_view name;
  // A message when the value cannot be committed (shown; the panel is drawn again so the field
  // shows the document's value). Null: always accepted.
  std::optional<std::string_view> (*refusal)(const XmlElement& object, std::string_view value) = nullptr;
  // The edit of one object, run inside the change transaction.
  void (*apply)(GenogramDocument& doc, XmlElement& object, std::string_view argument, std::string_view value) = nullptr;
};

std::span<const FieldEdit> personFields();
std::span<const FieldEdit> familyFields();
std::span<const FieldEdit> childLineFields();
std::span<const FieldEdit> emotionalFields();
std::span<const FieldEdit> textBoxFields();
std::span<const FieldEdit> socialFields();
std::span<const FieldEdit> symbolFields();
std::span<const FieldEdit> householdFields();
std::span<const FieldEdit> inkFields();

// A field of the Details pane was committed: `scope` names the objects the pane was shown for
// (keys, one per line), `id` is the field's element id, `value` its value. Runs the field's edit
// as one change transaction on those objects; nothing happens when one of them no longer
// resolves or the field is not one of their pane's.
void commitInspectorField(App& app, std::string_view scope, std::string_view id, std::string_view value);

// --- shared pieces of the editors

// The keys joined by the separator.
std::string joinedKeys(const std::vector<std::string>& keys, char separator);

// Sets the text at a path below the object; an empty text removes what it leaves empty: the
// path's last element and then each enclosing element of the path that holds nothing else
// (elements with attributes or other content stay, with their text emptied).
void setFieldText(XmlElement& object, std::string_view path, std::string_view text);
// The value trimmed of white space.
std::string trimmed(std::string_view value);
// The value with ASCII letters in upper case (colours are stored so).
std::string upperCase(std::string_view value);
// The display name of the individual with that id, else the id.
std::string nameOrId(const GenogramDocument& doc, std::string_view id);
// The names of the family's parents joined by " & " (a missing name shows the id); empty when it
// has no parents.
std::string parentNames(const GenogramDocument& doc, std::string_view familyId, std::string_view missing = {});
// The emotional relationship types a relationship can be given: the notation's list, then the
// emotional toolbar's types it lacks, each with its label.
std::vector<Choice> emotionalChoices();
// The choices of the pedigree link kinds.
std::vector<Choice> pedigreeChoices();
// Sets the link type of a pedigree link.
void setLinkKind(XmlElement& link, std::string_view kind);

}  // namespace rw::ui
