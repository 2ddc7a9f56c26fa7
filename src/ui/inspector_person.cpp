// The individual editor: identity, identity notation, life, pregnancy and birth, the symbol,
// markers, the families the person is a child of, the photo, notes and custom fields.
#include <algorithm>
#include <array>
#include <charconv>

#include "edit/create.h"
#include "model/custom_fields.h"
#include "model/pictures.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/inspector.h"
#include "ui/person_summary.h"

namespace rw::ui {

namespace {

// Death/Cause values that mark how a pregnancy ended.
constexpr std::array<std::string_view, 4> kPregnancyOutcomes{"Miscarriage", "Abortion", "Stillbirth",
                                                             "EctopicPregnancy"};
// "Pregnancy" is the Status value for an ongoing pregnancy. It is never stored as a Death/Cause;
// instead the 'p' letter is kept in the Enable attribute of Display/Flags.
constexpr std::string_view kOngoingPregnancy = "Pregnancy";
constexpr char kPregnancyFlag = 'p';
// The longest Annotations text kept on commit, counted in UTF-8 characters by firstCharacters, not
// in bytes.
constexpr std::size_t kAnnotationLength = 24;

// An exact, case-sensitive match against the four outcomes, so an empty cause or any other text is
// not an outcome.
bool isOutcome(std::string_view cause) {
  return std::find(kPregnancyOutcomes.begin(), kPregnancyOutcomes.end(), cause) != kPregnancyOutcomes.end();
}

std::string flagsOf(const XmlElement& person) { return std::string(attrOf(getPath(&person, "Display/Flags"), "Enable")); }

// "N" when the person is non-binary, else the stored Gender.
std::string shownGender(const XmlElement& person) {
  // A NonBinary identity overrides the stored Gender for display, so a person with Gender "F" and
  // GenderIdentity NonBinary shows on the Nonbinary segment.
  if (pathText(&person, "GenderIdentity") == "NonBinary") return "N";
  return pathText(&person, "Gender");
}

// A recorded outcome cause wins over the flag. With Death/Cause "Stillbirth" and a 'p' flag, this
// returns "Stillbirth". An empty result selects "Not marked".
std::string pregnancyStatus(const XmlElement& person) {
  const std::string cause = pathText(&person, "Death/Cause");
  if (isOutcome(cause)) return cause;
  if (flagsOf(person).find(kPregnancyFlag) != std::string::npos) return std::string(kOngoingPregnancy);
  return {};
}

// Any Death element counts as deceased, even one with no date, as does IsDead "Y".
bool isDeceased(const XmlElement& person) { return pathText(&person, "IsDead") == "Y" || firstChild(&person, "Death"); }

// The pedigree links that make the person a child of a family, in document order.
std::vector<XmlElement*> childLinksOf(const GenogramDocument& doc, const XmlElement& person) {
  std::vector<XmlElement*> links;
  const std::string_view id = person.attr("ID");
  // A person without an ID has no links to look up.
  if (id.empty()) return links;
  for (XmlElement* link : doc.linksOf(id))
    if (link->attr("Individual") == id && link->attr("PedigreeLink") != "Parent") links.push_back(link);
  return links;
}

// The first `count` characters of a UTF-8 text (never half a character).
std::string firstCharacters(std::string_view text, std::size_t count) {
  // Each step takes one lead byte and then skips the continuation bytes (top bits 10). For the
  // two-byte "é" (C3 A9), end moves to 1, A9 & 0xC0 is 0x80, so end moves to 2 and one character
  // is counted. A count of 0 gives an empty string.
  std::size_t end = 0;
  for (std::size_t characters = 0; end < text.size() && characters < count; ++characters) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(text.substr(0, end));
}

void writeHead(const App& app, const XmlElement& person, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  std::string picture;
  // The photo is shown only when the primary picture resolves through the linked photo folders;
  // otherwise the head gets an empty picture.
  if (std::optional<std::string> primary = primaryPicture(&person))
    if (std::optional<std::string> reference = resolvePicture(photoLinks(), doc, *primary)) picture = *reference;
  const std::string name = doc.displayName(&person);
  std::string dates = lifeDates(&person);
  // The subtitle is the life dates, or "No dates" when there are none, followed by a separator and
  // the person's ID.
  std::string subtitle = (dates.empty() ? std::string("No dates") : dates) + " \xC2\xB7 " + std::string(person.attr("ID"));
  out.head(genderIcon(doc.gender(&person)), name.empty() ? "Unnamed" : name, subtitle, picture);
  out.beginButtons();
  out.button({"spouse", "Partner", "partner"});
  out.button({"son", "Son", "son"});
  out.button({"daughter", "Daughter", "daughter"});
  out.button({"parents", "Parents", "parents"});
  out.endButtons();
}

void writeIdentity(const XmlElement& person, PanelWriter& out) {
  out.beginSection("Identity");
  out.beginRow();
  out.textField("First", "First name", pathText(&person, "Name/First"));
  out.textField("Last", "Last name", pathText(&person, "Name/Last"));
  out.endRow();
  out.beginRow();
  out.textField("Middle", "Middle", pathText(&person, "Name/Middle"));
  out.textField("Nick", "Nickname", pathText(&person, "Name/Nick"));
  out.endRow();
  // The empty value stands for Unknown, so a person with no Gender selects that segment.
  const Choice genders[] = {{"M", "Male", "male"},
                            {"F", "Female", "female"},
                            {"N", "Nonbinary", "users"},
                            {"P", "Pet", "pet"},
                            {"", "Unknown", "users"}};
  out.segmented("Gender", "Gender", genders, shownGender(person));
  out.endSection();
}

void writeIdentityNotation(const App& app, const XmlElement& person, PanelWriter& out) {
  out.beginSection("Identity notation");
  const Choice sexes[] = {{"", "Not recorded"}, {"Male", "Male"}, {"Female", "Female"}, {"Unassigned", "Unassigned"}};
  out.listField("SexAssignedAtBirth", "Sex assigned at birth (optional)", sexes, pathText(&person, "SexAssignedAtBirth"));
  const Choice orientations[] = {{"", "Not recorded"},      {"Heterosexual", "Heterosexual"},
                                 {"Homosexual", "Gay / lesbian"}, {"Bisexual", "Bisexual"},
                                 {"Queer", "Queer"},           {"Asexual", "Asexual"},
                                 {"Pansexual", "Pansexual"}};
  out.listField("SexualOrientation", "Sexual orientation (optional)", orientations,
                pathText(&person, "SexualOrientation"));
  out.hint(std::string(notationTitle(documentNotation(app.document()))) +
           ". Change this in View \xE2\x80\xBA Symbol notation. Record identity and orientation only when known.");
  out.endSection();
}

void writeLife(const XmlElement& person, PanelWriter& out) {
  out.beginSection("Life");
  out.beginRow();
  out.textField("Born", "Born", pathText(&person, "Birth/Date"));
  out.textField("Died", "Died", pathText(&person, "Death/Date"));
  out.endRow();
  out.checkBox("Deceased", "Deceased", isDeceased(person));
  out.endSection();
  out.beginSection("Pregnancy and birth");
  const Choice statuses[] = {{"", "Not marked"},
                             {"Pregnancy", "Ongoing pregnancy"},
                             {"Miscarriage", "Miscarriage"},
                             {"Abortion", "Termination of pregnancy"},
                             {"Stillbirth", "Stillbirth"},
                             {"EctopicPregnancy", "Ectopic pregnancy (NSGC)"}};
  // pregnancyStatus maps the stored cause and flag onto one of these values. Any other cause
  // matches no choice.
  out.listField("Status", "Status", statuses, pregnancyStatus(person));
  out.endSection();
}

void writeSymbol(const App& app, const XmlElement& person, PanelWriter& out) {
  out.beginSection("Genogram");
  out.beginRow();
  const Choice sizes[] = {{"T", "Tiny"},        {"S", "Small"},     {"M", "Medium"}, {"L", "Large"},
                          {"X", "Extra large"}, {"XX", "XX large"}, {"XXX", "Huge"}, {"XXXX", "Jumbo"}};
  const std::string_view size = attrOf(getPath(&person, "Position"), "Size");
  // A missing Size shows as "M". setSymbolSize removes the attribute for "M", so medium is kept as
  // the absence of Size.
  out.listField("Size", "Symbol size", sizes, size.empty() ? "M" : size);
  const Choice lines[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"0", "Automatic"}};
  // The number is turned into text so that it matches the choice values "0" to "3". Any other
  // count matches no choice.
  out.listField("Lines", "Name lines", lines, std::to_string(app.document().displayLines(&person)));
  out.endRow();
  std::vector<Choice> statuses;
  for (std::string_view status : medicalStatuses())
    statuses.push_back({std::string(status), status.empty() ? std::string("None") : splitCamelCase(status, false)});
  out.listField("Medical", "Medical symbol", statuses, attrOf(getPath(&person, "Display/Medical"), "Symbol"));
  out.endSection();
  out.beginSection("Document markers");
  out.textField("Annotations", "Labels beside symbol (for example S, O, L)", pathText(&person, "Display/Annotations"));
  out.hint("Define optional marker labels and condition colors in this document's legend.");
  out.endSection();
}

void writeParentFamilies(const App& app, const XmlElement& person, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  const std::vector<XmlElement*> links = childLinksOf(doc, person);
  // With no child links, the whole section is left out.
  if (links.empty()) return;
  out.beginSection("Parents' families");
  const std::vector<Choice> kinds = pedigreeChoices();
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::string_view family = links[i]->attr("Family");
    std::string label = parentNames(doc, family);
    // When no parent names are found, the family's ID is used as the label.
    if (label.empty()) label = family;
    // The index i is the link's place in childLinksOf, which setParentFamilyKind computes again
    // when the value is committed.
    out.listField("link-" + std::to_string(i), label, kinds, links[i]->attr("PedigreeLink"));
  }
  out.endSection();
}

void writePhoto(const App& app, const XmlElement& person, PanelWriter& out) {
  const GenogramDocument& doc = app.document();
  out.beginSection("Photo");
  const std::optional<std::string> primary = primaryPicture(&person);
  out.beginButtons();
  out.button({"addPhoto", primary ? "Replace photo\xE2\x80\xA6" : "Add photo\xE2\x80\xA6", "photo"});
  if (primary) out.button({"removePhoto", "Remove", "trash"});
  out.endButtons();
  // The hint is shown only when a primary picture is recorded but cannot be resolved from the
  // linked folders.
  if (primary && !resolvePicture(photoLinks(), doc, *primary))
    out.hint("\xE2\x80\x9C" + pictureName(doc, *primary) +
             "\xE2\x80\x9D isn't loaded. Use File \xE2\x80\xBA Link photo folder\xE2\x80\xA6 to show it.");
  out.endSection();
}

void writeNotesAndCustomFields(const App& app, const XmlElement& person, PanelWriter& out) {
  out.beginSection("Notes");
  out.textField("Comment", "Comment", pathText(&person, "Comment"), TextKind::lines);
  out.endSection();
  const std::vector<CustomField> fields = customFields(app.document(), "Individual");
  // When the document defines no Individual custom fields, the section is left out.
  if (fields.empty()) return;
  out.beginSection("Custom fields");
  for (const CustomField& field : fields)
    out.textField("custom-" + field.name, field.display, customValue(person, field.name));
  out.endSection();
}

// --- commits

// Writes the four name parts shown, the edited one trimmed, keeping the person's other parts.
void setNamePart(XmlElement& person, std::string_view part, std::string_view value) {
  // All four parts are rebuilt on every edit. For example, editing Last to " Smith " stores
  // "Smith" and re-reads First, Middle and Nick as they are stored.
  NameParts parts;
  for (std::string_view shown : {"First", "Last", "Middle", "Nick"})
    parts.emplace_back(shown, shown == part ? trimmed(value) : textOf(getPath(&person, "Name/" + std::string(shown))));
  setNameParts(person, parts);
}

// Only one case is refused: an ongoing pregnancy while a death date is recorded. Every other
// status passes, since this returns nullopt.
std::optional<std::string_view> pregnancyRefusal(const XmlElement& person, std::string_view status) {
  if (status == kOngoingPregnancy && !pathText(&person, "Death/Date").empty())
    return "Clear the recorded death date before marking an ongoing pregnancy.";
  return std::nullopt;
}

void setPregnancyStatus(XmlElement& person, std::string_view status) {
  // Every "p" goes; an ongoing pregnancy puts one back.
  std::string flags = flagsOf(person);
  // std::erase removes every 'p', so flags "pxp" become "x".
  std::erase(flags, kPregnancyFlag);
  if (status == kOngoingPregnancy) flags += kPregnancyFlag;
  // When no flags are left, the Enable attribute is removed rather than left empty. The
  // Display/Flags element itself stays.
  if (!flags.empty()) ensurePath(person, "Display/Flags").setAttr("Enable", flags);
  else if (XmlElement* element = getPath(&person, "Display/Flags")) element->removeAttr("Enable");
  // An outcome is stored as the cause and also marks the person dead. The 'p' was already removed
  // above, so a flag and an outcome never end up together.
  if (isOutcome(status)) {
    setPathText(person, "Death/Cause", status);
    setPathText(person, "IsDead", "Y");
    return;
  }
  // Only an outcome cause is cleared, so some other recorded cause survives a switch to "Not
  // marked" or "Pregnancy".
  if (isOutcome(pathText(&person, "Death/Cause"))) setFieldText(person, "Death/Cause", "");
  // Only an ongoing pregnancy clears IsDead. "Not marked" leaves it as it was.
  if (status == kOngoingPregnancy) setFieldText(person, "IsDead", "");
}

void setSymbolSize(XmlElement& person, std::string_view size) {
  // An empty size and "M" both mean the default, so the attribute is removed.
  if (size == "M" || size.empty()) {
    if (XmlElement* position = firstChild(&person, "Position")) position->removeAttr("Size");
    return;
  }
  ensurePath(person, "Position").setAttr("Size", size);
}

void setMedicalSymbol(XmlElement& person, std::string_view symbol) {
  // An empty symbol removes the Display/Medical element entirely instead of leaving an empty
  // attribute.
  if (symbol.empty()) {
    if (XmlElement* display = firstChild(&person, "Display")) removeChild(*display, firstChild(display, "Medical"));
    return;
  }
  ensurePath(person, "Display/Medical").setAttr("Symbol", symbol);
}

void setParentFamilyKind(GenogramDocument& doc, XmlElement& person, std::string_view index, std::string_view kind) {
  const std::vector<XmlElement*> links = childLinksOf(doc, person);
  std::size_t i = 0;
  // from_chars parses the whole index. The check below rejects an empty index, non-digits,
  // trailing text such as "1a", overflow and any index past the last link, all silently. With two
  // links, "1" sets the second one.
  const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), i);
  if (index.empty() || error != std::errc() || end != index.data() + index.size() || i >= links.size()) return;
  setLinkKind(*links[i], kind);
}

// Only the fields the document defines take values: a field name is an element name.
void setCustomFieldValue(const GenogramDocument& doc, XmlElement& person, std::string_view field, std::string_view value) {
  // Names the document does not define are ignored, so a field name never creates an element that
  // is not defined.
  for (const CustomField& defined : customFields(doc, "Individual"))
    if (defined.name == field) {
      setCustomValue(person, field, trimmed(value));
      return;
    }
}

using Doc = GenogramDocument;
using El = XmlElement;
using Text = std::string_view;

// Each entry holds a field key, an optional refusal check run before committing, and the commit
// itself. The third text argument is the link index for "link" and the field name for "custom";
// the other entries ignore it.
constexpr FieldEdit kFields[] = {
    {"First", nullptr, [](Doc&, El& p, Text, Text v) { setNamePart(p, "First", v); }},
    {"Last", nullptr, [](Doc&, El& p, Text, Text v) { setNamePart(p, "Last", v); }},
    {"Middle", nullptr, [](Doc&, El& p, Text, Text v) { setNamePart(p, "Middle", v); }},
    {"Nick", nullptr, [](Doc&, El& p, Text, Text v) { setNamePart(p, "Nick", v); }},
    {"Gender", nullptr, [](Doc&, El& p, Text, Text v) { setGender(p, v); }},
    {"SexAssignedAtBirth", nullptr, [](Doc&, El& p, Text, Text v) { setFieldText(p, "SexAssignedAtBirth", trimmed(v)); }},
    {"SexualOrientation", nullptr, [](Doc&, El& p, Text, Text v) { setFieldText(p, "SexualOrientation", trimmed(v)); }},
    {"Born", nullptr, [](Doc&, El& p, Text, Text v) { setFieldText(p, "Birth/Date", trimmed(v)); }},
    {"Died", nullptr,
     [](Doc&, El& p, Text, Text v) {
       // The date is trimmed before it is stored, so a date of only spaces clears Death/Date.
       const std::string date = trimmed(v);
       setFieldText(p, "Death/Date", date);
       // A non-empty death date also marks the person dead. Clearing the date leaves IsDead as it
       // was.
       if (!date.empty()) setPathText(p, "IsDead", "Y");
     }},
    {"Deceased", nullptr, [](Doc&, El& p, Text, Text v) { setFieldText(p, "IsDead", v == "Y" ? "Y" : ""); }},
    {"Status", pregnancyRefusal, [](Doc&, El& p, Text, Text v) { setPregnancyStatus(p, v); }},
    {"Size", nullptr, [](Doc&, El& p, Text, Text v) { setSymbolSize(p, v); }},
    {"Lines", nullptr, [](Doc&, El& p, Text, Text v) { ensurePath(p, "Name/Display").setAttr("Lines", trimmed(v)); }},
    {"Medical", nullptr, [](Doc&, El& p, Text, Text v) { setMedicalSymbol(p, v); }},
    {"Annotations", nullptr,
     [](Doc&, El& p, Text, Text v) { setFieldText(p, "Display/Annotations", firstCharacters(trimmed(v), kAnnotationLength)); }},
    {"link", nullptr, [](Doc& doc, El& p, Text index, Text v) { setParentFamilyKind(doc, p, index, v); }},
    {"Comment", nullptr, [](Doc&, El& p, Text, Text v) { setFieldText(p, "Comment", trimmed(v)); }},
    {"custom", nullptr, [](Doc& doc, El& p, Text field, Text v) { setCustomFieldValue(doc, p, field, v); }},
};

}  // namespace

// The calls fix the order of the sections in the panel.
void writePersonEditor(const App& app, const XmlElement& person, PanelWriter& out) {
  writeHead(app, person, out);
  writeIdentity(person, out);
  // Pets ("P") get no identity notation section.
  if (shownGender(person) != "P") writeIdentityNotation(app, person, out);
  writeLife(person, out);
  writeSymbol(app, person, out);
  writeParentFamilies(app, person, out);
  writePhoto(app, person, out);
  writeNotesAndCustomFields(app, person, out);
}

// The span views the static table, so it stays valid for the whole run.
std::span<const FieldEdit> personFields() { return kFields; }

}  // namespace rw::ui
