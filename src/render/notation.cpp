// The notation tables and their lookups.
#include "render/notation.h"

#include <algorithm>

#include "model/document.h"
#include "model/vocabulary.h"
#include "model/xml.h"

namespace rw {

namespace {

// Dash patterns indexed by pattern number, each a space-separated list of lengths. Index 0 is the
// empty text, which dashPattern also returns for any number outside the table; kPatternCodes maps
// onto indices 1 to 12.
constexpr std::array<std::string_view, kDashPatternCount> kDashPatterns{{
    "",
    "8 4",
    "1.5 3",
    "8 3 1.5 3",
    "8 3 1.5 3 1.5 3",
    "8 3 1.5 3 1.5 3 1.5 3",
    "14 5",
    "8 3 3 3",
    "1.5 3 3 3",
    "8 3 3 3 1.5 3",
    "8 3 3 3 1.5 3 3 3",
    "8 3 3 3 1.5 3 3 3 1.5 3",
    "1.5 3 1.5 3 3 3",
}};

// One line-style code and the index in kDashPatterns it stands for.
struct PatternCode {
  std::string_view code;
  int pattern;
};

// Whole-string matches only, so "-", "-." and "-.." are distinct codes and the row order does not
// affect the result. A code not listed gives pattern 0 from genoProPattern.
constexpr std::array<PatternCode, 12> kPatternCodes{{
    {"-", 1},
    {".", 2},
    {"-.", 3},
    {"-..", 4},
    {"-...", 5},
    {"_", 6},
    {"-*", 7},
    {".*", 8},
    {"-*.*", 9},
    {"-*.*.*", 10},
    {"-*.*.*.*", 11},
    {"..*", 12},
}};

using RS = RelationStyle;

// One row per couple relation, found by exact name with the first match winning. relationStyle
// reads the second field as the crossing marks. The row order is copied into kRelationNames, so
// reordering rows reorders that list. TemporaryRelation and LoveAffair share one style.
const std::array<RelationStyleRow, 26> kRelationStyles{{
    {"Marriage", RS{0, "", false, 1}},
    {"Separation", RS{0, "\\", false, 1}},
    {"SeparationLegal", RS{0, "/", false, 1}},
    {"Divorce", RS{0, "//", false, 1}},
    {"Nullity", RS{0, "///", false, 1}},
    {"Widowed", RS{0, "X", false, 1}},
    {"Engagement", RS{6, "", false, 1}},
    {"EngagementAndCohabitation", RS{6, "", true, 1}},
    {"EngagementAndSeparation", RS{6, "\\", false, 1}},
    {"LegalCohabitation", RS{3, "", true, 1}},
    {"LegalCohabitationAndSeparation", RS{3, "\\", false, 1}},
    {"LegalCohabitationAndLegalSeparation", RS{3, "/", false, 1}},
    {"Cohabitation", RS{4, "", true, 1}},
    {"CohabitationAndSeparation", RS{4, "\\", false, 1}},
    {"NonSentimentalCohabitation", RS{10, "", true, 1}},
    {"NonSentimentalCohabitationAndSeparation", RS{10, "\\", false, 1}},
    {"CommittedRelationship", RS{1, "", false, 2}},
    {"CommittedRelationshipAndSeparation", RS{1, "\\", false, 2}},
    {"CasualRelationship", RS{2, "", false, 1}},
    {"CasualRelationshipAndSeparation", RS{2, "\\", false, 1}},
    {"TemporaryRelation", RS{9, "", false, 1}},
    {"LoveAffair", RS{9, "", false, 1}},
    {"LoveAffairAndSeparation", RS{9, "\\", false, 1}},
    {"Rape", RS{8, "", false, 1}},
    {"Other", RS{12, "", false, 1}},
    {"Liaison", RS{1, "", false, 1}},
}};

// Built once at static initialisation by a lambda that is called at once. It reads
// kRelationStyles, which is defined earlier in this file and so already initialised. Both arrays
// are declared with 26 entries, so a row added to one must be added to the other.
const std::array<std::string_view, 26> kRelationNames = [] {
  std::array<std::string_view, 26> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRelationStyles[i].relation;
  return names;
}();

// Relations drawn as a single dashed "8 4" line in the McGoldrick notation.
constexpr std::array<std::string_view, 8> kMcGoldrickDashed{{
    "Cohabitation",
    "CohabitationAndSeparation",
    "CommittedRelationship",
    "CommittedRelationshipAndSeparation",
    "CasualRelationship",
    "CasualRelationshipAndSeparation",
    "LoveAffair",
    "LoveAffairAndSeparation",
}};

// A name paired with a colour as a hex text.
struct NameColor {
  std::string_view name;
  std::string_view color;
};

// Used only outside clinical notations. A relation missing here is drawn in "#0000FF", and an
// empty relation is grey before this table is reached.
constexpr std::array<NameColor, 10> kRelationColors{{
    {"Marriage", "#000000"},
    {"Widowed", "#000000"},
    {"Separation", "#800000"},
    {"SeparationLegal", "#800000"},
    {"Divorce", "#800000"},
    {"Nullity", "#800000"},
    {"LoveAffair", "#FF8CA0"},
    {"LoveAffairAndSeparation", "#FF8CA0"},
    {"Rape", "#FF0000"},
    {"Other", "#808080"},
}};

// Indexed by size number 0 to 15, for example size 9 gives 4. sizeStrokeWidth replaces an
// out-of-range number with kDefaultSizeNumber, so that constant must itself lie in 0 to 15.
constexpr std::array<int, 16> kSizeStrokeWidths{{1, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7, 8, 8}};

using ES = EmotionalStyle;
// Serves as the colour field of several rows below and as the colour emotionalColor returns for
// links in none of the colour lists.
constexpr std::string_view kGrey = "#404040";

// The general emotional-link styles, 38 rows. They are also the fallback for clinical notations
// when a link is missing from kClinicalEmotionalStyles. Its names are the same 38 as
// kEmotionalDescriptions, in a different order, which is harmless because every lookup goes by
// name.
const std::array<EmotionalStyleRow, 38> kEmotionalStyles{{
    {"Plain", ES{1, "", "", "", 0, false, "", ""}},
    {"Indifferent", ES{1, "1.5 3", "", "", 0, false, "", ""}},
    {"Distant", ES{1, "6 4", "", "", 0, false, "", ""}},
    {"Cutoff", ES{1, "4 3", "cutoff", "", 0, false, "", ""}},
    {"CutoffRepaired", ES{1, "4 3", "repaired", "", 0, false, "", ""}},
    {"Discord", ES{2, "4 2", "", "", 0, false, "", ""}},
    {"Hate", ES{3, "4 2", "", "", 0, false, "", ""}},
    {"Harmony", ES{1, "", "", "", 0, false, "", ""}},
    {"Friendship", ES{2, "", "", "", 0, false, "", ""}},
    {"Intimacy", ES{3, "", "", "", 0, false, "rungs", ""}},
    {"Love", ES{1, "", "ring", "", 0, false, "", ""}},
    {"InLove", ES{1, "", "rings", "", 0, false, "", ""}},
    {"Psyritual", ES{0, "", "", "", 0, false, "rings", ""}},
    {"Fused", ES{3, "", "", "", 0, false, "", ""}},
    {"Distrust", ES{1, "", "", "", 0, false, "rungs", ""}},
    {"Hostile", ES{0, "", "", "", 16, false, "", ""}},
    {"HostileDistant", ES{1, "6 4", "", "", 16, false, "", kGrey}},
    {"HostileClose", ES{2, "", "", "", 16, false, "", kGrey}},
    {"HostileFused", ES{3, "", "", "", 16, false, "", kGrey}},
    {"Violence", ES{0, "", "", "", 8, false, "", ""}},
    {"ViolenceDistant", ES{1, "6 4", "", "", 8, false, "", kGrey}},
    {"ViolenceClose", ES{2, "", "", "", 8, false, "", kGrey}},
    {"ViolenceFused", ES{3, "", "", "", 8, false, "", kGrey}},
    {"Abuse", ES{1, "4 3", "", "triangle", 12, false, "", kGrey}},
    {"AbusePhysical", ES{0, "", "", "filled", 12, false, "", ""}},
    {"AbuseEmotional", ES{0, "", "", "triangle", 12, false, "", ""}},
    {"AbuseSexual", ES{2, "", "", "filled", 16, true, "", ""}},
    {"AbuseNeglect", ES{1, "4 3", "", "open", 0, false, "", ""}},
    {"Manipulative", ES{1, "", "cross", "open", 0, false, "", ""}},
    {"Controlling", ES{1, "", "boxedCross", "open", 0, false, "", ""}},
    {"Jealous", ES{1, "", "diamond", "open", 0, false, "", ""}},
    {"FocusedOn", ES{1, "", "", "open", 0, false, "", ""}},
    {"FocusedOnNegatively", ES{1, "", "", "filled", 8, false, "", ""}},
    {"Fan", ES{1, "", "ring", "open", 0, false, "", ""}},
    {"Limerence", ES{1, "", "rings", "open", 0, false, "", ""}},
    {"NeverMet", ES{1, "", "neverMet", "", 0, false, "", ""}},
    {"Other", ES{1, "", "question", "", 0, false, "", ""}},
    {"Caretaker", ES{1, "", "", "double", 0, false, "", ""}},
}};

// Consulted first for clinical notations. A link found here is also coloured red and noted
// "McGoldrick / MFI 2023" by meaningOf. A clinical link not listed, such as "Love", still draws
// with its general row. Distant uses "3 3" here against "6 4" in the general table.
const std::array<EmotionalStyleRow, 14> kClinicalEmotionalStyles{{
    {"Plain", ES{1, "", "", "", 0, false, "", ""}},
    {"Friendship", ES{2, "", "", "", 0, false, "", ""}},
    {"Fused", ES{3, "", "", "", 0, false, "", ""}},
    {"Distant", ES{1, "3 3", "", "", 0, false, "", ""}},
    {"Hostile", ES{0, "", "", "", 16, false, "", ""}},
    {"HostileClose", ES{2, "", "", "", 16, false, "", ""}},
    {"AbuseEmotional", ES{0, "", "", "triangle", 12, false, "", ""}},
    {"AbusePhysical", ES{0, "", "", "filled", 12, false, "", ""}},
    {"AbuseSexual", ES{2, "", "", "filled", 16, false, "", ""}},
    {"FocusedOn", ES{1, "", "", "filled", 0, false, "", ""}},
    {"Cutoff", ES{1, "", "cutoff", "", 0, false, "", ""}},
    {"CutoffRepaired", ES{1, "", "repaired", "", 0, false, "", ""}},
    {"Caretaker", ES{1, "", "", "double", 0, false, "", ""}},
    {"FocusedOnNegatively", ES{1, "", "", "filled", 8, false, "", ""}},
}};

// The link names in kEmotionalStyles order, built the same way as kRelationNames. The sizes must
// stay equal.
const std::array<std::string_view, 38> kEmotionalLinkNames = [] {
  std::array<std::string_view, 38> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kEmotionalStyles[i].link;
  return names;
}();

// Colour groups for emotionalColor, checked red, then green, then blue. No name appears in two
// lists. Links in none of them, such as Plain or Caretaker, are drawn grey.
constexpr std::array<std::string_view, 16> kEmotionalRed{{
    "Cutoff", "Fused", "Hostile", "Violence", "Discord", "Hate", "HostileDistant", "HostileClose",
    "HostileFused", "ViolenceDistant", "ViolenceClose", "ViolenceFused", "Distrust", "Controlling",
    "Manipulative", "Jealous",
}};
constexpr std::array<std::string_view, 7> kEmotionalGreen{{
    "CutoffRepaired", "Friendship", "Intimacy", "Harmony", "Love", "InLove", "Psyritual",
}};
constexpr std::array<std::string_view, 5> kEmotionalBlue{{
    "Abuse", "AbusePhysical", "AbuseSexual", "AbuseEmotional", "AbuseNeglect",
}};

// Served unchanged by pedigreeKinds as a span over static storage.
constexpr std::array<std::string_view, 3> kPedigreeKinds{{"Biological", "Adopted", "Foster"}};
// Five statuses, the first being the empty text.
constexpr std::array<std::string_view, 5> kMedicalStatuses{{"", "Carrier", "Affected", "AffectedByHearsay", "PossiblyAffected"}};

// Name, short label and explanation for each emotional link. Read by emotionalLabel and meaningOf.
// A link not listed falls back to its name split at case changes.
const std::array<Description, 38> kEmotionalDescriptions{{
    {"Plain", "Relationship", "A connection with no particular emotional quality marked."},
    {"Indifferent", "Indifferent", "Little interest or feeling either way; apathetic."},
    {"Distant", "Distant", "Little contact or emotional connection."},
    {"Cutoff", "Cut off", "Contact has been broken off; they no longer relate."},
    {"CutoffRepaired", "Cut off, then repaired", "Contact was broken off and later restored."},
    {"NeverMet", "Never met", "These two people have never met."},
    {"Discord", "Discord", "Ongoing disagreement and tension."},
    {"Hate", "Hate", "Intense hostility and loathing."},
    {"Distrust", "Distrust", "A lack of trust; suspicion between them."},
    {"Harmony", "Harmony", "A peaceful, easy-going relationship."},
    {"Friendship", "Friendship / close", "A warm, close relationship."},
    {"Intimacy", "Very close / best friends", "Deep closeness and trust."},
    {"Love", "Love", "Strong affection."},
    {"InLove", "In love", "Romantic love."},
    {"Limerence", "Limerence", "Infatuation; an obsessive longing for the other person."},
    {"Psyritual", "Spiritual", "A bond based on a shared spiritual or religious connection."},
    {"Fused", "Fused", "Overly close or enmeshed: little room for each person to be independent."},
    {"Hostile", "Hostile", "Conflict and antagonism."},
    {"HostileDistant", "Distant and hostile", "Little contact, and conflict when there is contact."},
    {"HostileClose", "Close but hostile", "Close, yet often in conflict."},
    {"HostileFused", "Fused and hostile", "Enmeshed and conflicted at the same time."},
    {"Violence", "Violence", "Physical violence between them."},
    {"ViolenceDistant", "Distant and violent", "Little contact, with violence."},
    {"ViolenceClose", "Close but violent", "Close, with violence."},
    {"ViolenceFused", "Fused and violent", "Enmeshed, with violence."},
    {"Abuse", "Abuse", "One person abuses the other."},
    {"AbusePhysical", "Physical abuse", "One person physically abuses the other."},
    {"AbuseEmotional", "Emotional abuse", "One person emotionally abuses the other."},
    {"AbuseSexual", "Sexual abuse", "One person sexually abuses the other."},
    {"AbuseNeglect", "Neglect", "One person fails to meet the other's needs (often a child's)."},
    {"Manipulative", "Manipulative", "One person manipulates the other."},
    {"Controlling", "Controlling", "One person controls the other."},
    {"Jealous", "Jealous", "One person is jealous of the other."},
    {"FocusedOn", "Focused on", "One person's attention centres on the other."},
    {"FocusedOnNegatively", "Focused on negatively", "One person's attention centres on the other in a negative way."},
    {"Fan", "Fan / admirer", "One person admires the other."},
    {"Other", "Other", "An emotional connection not described by the other types; use Notes to explain it."},
    {"Caretaker", "Caretaker", "One person provides care for the other; the chevrons point toward the person receiving care."},
}};

// Includes an empty name, so an unrecorded relation gets "Not specified". Most "...AndSeparation"
// names have no row; relationLabel derives those from the base name.
// LegalCohabitationAndLegalSeparation and EngagementAndCohabitation have their own rows and are
// used as they stand.
const std::array<Description, 20> kRelationDescriptions{{
    {"", "Not specified", "The couple's relationship has not been recorded."},
    {"Marriage", "Married", "The couple is married; a solid line joins them."},
    {"Separation", "Separated", "The couple has separated; one slash crosses the line."},
    {"SeparationLegal", "Legally separated", "A legal separation is recorded; one slash crosses the line."},
    {"Divorce", "Divorced", "The marriage ended in divorce; two slashes cross the line."},
    {"Nullity", "Annulled", "The marriage was annulled; three slashes cross the line."},
    {"Widowed", "Widowed", "One partner has died; an X marks the couple line."},
    {"Engagement", "Engaged", "The couple plans to marry; long dashes join them."},
    {"EngagementAndCohabitation", "Engaged and living together", "The couple plans to marry and shares a home; a house marks the line."},
    {"Cohabitation", "Living together", "The couple shares a home without being married; a house marks the line."},
    {"LegalCohabitation", "Living together with a legal agreement", "The couple has a legal cohabitation agreement; a house marks the line."},
    {"LegalCohabitationAndLegalSeparation", "Cohabitation agreement ended", "The couple has separated and legally ended their cohabitation agreement; a slash marks the line."},
    {"NonSentimentalCohabitation", "Living together (not a couple)", "They share a home without a romantic relationship."},
    {"CommittedRelationship", "Committed relationship", "A committed couple who are not married."},
    {"CasualRelationship", "Casual relationship", "Dating or a casual relationship."},
    {"TemporaryRelation", "Short-term relationship", "A brief relationship."},
    {"LoveAffair", "Love affair", "An affair."},
    {"Liaison", "Liaison", "A secret or informal relationship."},
    {"Rape", "Rape", "A child or relationship resulting from rape."},
    {"Other", "Other", "A relationship the standard symbols don't cover."},
}};

// meaningOf replaces the Foster text outside GenoPro notation.
const std::array<Description, 3> kPedigreeDescriptions{{
    {"Biological", "Biological child", "A solid line from the couple to the child."},
    {"Adopted", "Adopted child", "A dashed line from the couple to the child."},
    {"Foster", "Foster child", "A dotted line from the couple to the child."},
}};

// A linear scan of a fixed array with a key projection. It returns the first matching row or null.
// The pointer refers into a static table, so it stays valid for the whole program.
template <class Row, std::size_t N, class Key>
const Row* findRow(const std::array<Row, N>& rows, std::string_view name, Key key) {
  for (const Row& r : rows)
    if (key(r) == name) return &r;
  return nullptr;
}

// Same first-match scan over any span of style rows, compared by link name.
const EmotionalStyleRow* findStyle(std::span<const EmotionalStyleRow> rows, std::string_view link) {
  for (const EmotionalStyleRow& r : rows)
    if (r.link == link) return &r;
  return nullptr;
}

// First description whose name equals the given one, or null when there is none.
const Description* findDescription(std::span<const Description> rows, std::string_view name) {
  for (const Description& d : rows)
    if (d.name == name) return &d;
  return nullptr;
}

// The size test comes first so substr never gets a start past the end.
bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Strips only space, tab, newline and carriage return from both ends. relationLabel needs this
// only when the label text was empty, which would otherwise leave a leading blank.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A person's name for the explanations: the display name, "Unnamed" when it is empty, the raw
// id when no such object exists, "Unknown person" for an empty id.
std::string personName(const GenogramDocument& doc, std::string_view id) {
  const XmlElement* e = doc.byId(id);
  if (!e) return id.empty() ? std::string("Unknown person") : std::string(id);
  std::string name = doc.displayName(e);
  return name.empty() ? std::string("Unnamed") : name;
}

}  // namespace

// ---- Notations ----

std::string_view notationKey(Notation n) {
  // Linear scan of notationTitles. A notation with no row gets the key "mcgoldrick".
  for (const NotationTitle& t : notationTitles)
    if (t.notation == n) return t.key;
  return "mcgoldrick";
}

// A notation with no row gets the title of the first row, whichever notation that row holds.
std::string_view notationTitle(Notation n) {
  for (const NotationTitle& t : notationTitles)
    if (t.notation == n) return t.title;
  return notationTitles[0].title;
}

// Exact, case-sensitive match against the keys. Any other text gives nullopt, so callers choose
// the default.
std::optional<Notation> parseNotation(std::string_view key) {
  for (const NotationTitle& t : notationTitles)
    if (t.key == key) return t.notation;
  return std::nullopt;
}

Notation documentNotation(const GenogramDocument& doc) {
  // Text at that path that matches no key, including an unrecognised value, yields McGoldrick
  // notation.
  return parseNotation(pathText(doc.root.get(), "Global/Display/SymbolNotation")).value_or(Notation::mcgoldrick);
}

// ---- Dash patterns ----

std::string_view dashPattern(int pattern) {
  // Rejects negative and too-large numbers before indexing, so the array is never read out of
  // range.
  if (pattern < 0 || pattern >= kDashPatternCount) return {};
  return kDashPatterns[static_cast<std::size_t>(pattern)];
}

// Unknown codes give 0, the empty dash pattern.
int genoProPattern(std::string_view code) {
  for (const PatternCode& c : kPatternCodes)
    if (c.code == code) return c.pattern;
  return 0;
}

// ---- Couple relations ----

std::span<const RelationStyleRow> relationStyles() { return kRelationStyles; }
// Spans over static arrays; they stay valid for the program's lifetime.
std::span<const std::string_view> relationNames() { return kRelationNames; }

// An unknown relation starts from a default-constructed RelationStyle, then the notation rules
// apply.
RelationStyle relationStyle(std::string_view relation, Notation n) {
  const RelationStyleRow* row = findRow(kRelationStyles, relation, [](const RelationStyleRow& r) { return r.relation; });
  RelationStyle base = row ? row->style : RelationStyle{};
  std::string_view marks = base.marks;
  // The backslash mark becomes a slash before either override below, so both overrides keep the
  // swapped marks.
  if (isClinical(n) && marks == "\\") marks = "/";
  // NSGC keeps only the marks and fixes every other field, so every relation there draws as {0,
  // marks, false, 1}.
  if (n == Notation::nsgc) return RelationStyle{0, marks, false, 1};
  // The listed McGoldrick relations keep their marks but take {1, …, false, 1}. For example,
  // CommittedRelationship's last field of 2 becomes 1, and Cohabitation's true becomes false.
  if (n == Notation::mcgoldrick &&
      std::find(kMcGoldrickDashed.begin(), kMcGoldrickDashed.end(), relation) != kMcGoldrickDashed.end())
    return RelationStyle{1, marks, false, 1};
  base.marks = marks;
  return base;
}

// Order matters here. An empty relation is grey in every notation because it is tested before the
// clinical rule, which makes every other relation black.
std::string_view relationColor(std::string_view relation, Notation n) {
  if (relation.empty()) return "#808080";
  if (isClinical(n)) return "#000000";
  for (const NameColor& c : kRelationColors)
    if (c.name == relation) return c.color;
  return "#0000FF";
}

// ---- Stroke widths ----

int sizeStrokeWidth(int sizeNumber) {
  // An out-of-range size number is replaced rather than clamped, so both -1 and 99 give the
  // default size's width.
  if (sizeNumber < 0 || sizeNumber >= static_cast<int>(kSizeStrokeWidths.size())) sizeNumber = kDefaultSizeNumber;
  return kSizeStrokeWidths[static_cast<std::size_t>(sizeNumber)];
}

// GenoPro takes the integer table. Other notations derive a width from halfSize and never go below
// 1.
double strokeWidth(int sizeNumber, Notation n) {
  if (n == Notation::genopro) return sizeStrokeWidth(sizeNumber);
  return std::max(1.0, halfSize(sizeNumber) / 8.0);
}

// ---- Emotional links ----

std::span<const EmotionalStyleRow> emotionalStyles() { return kEmotionalStyles; }
std::span<const EmotionalStyleRow> clinicalEmotionalStyles() { return kClinicalEmotionalStyles; }
std::span<const std::string_view> emotionalLinkNames() { return kEmotionalLinkNames; }

// Clinical notations try their own table first, then the general one. A link found in neither gets
// a default style with only its marker set to "question".
EmotionalStyle emotionalStyle(std::string_view link, Notation n) {
  if (isClinical(n))
    if (const EmotionalStyleRow* r = findStyle(kClinicalEmotionalStyles, link)) return r->style;
  if (const EmotionalStyleRow* r = findStyle(kEmotionalStyles, link)) return r->style;
  EmotionalStyle unknown;
  unknown.marker = "question";
  return unknown;
}

// For clinical notations, membership in the clinical table decides red on its own. So "Friendship"
// is red there but green elsewhere. Links outside that table fall through to the colour lists.
std::string_view emotionalColor(std::string_view link, Notation n) {
  if (isClinical(n) && findStyle(kClinicalEmotionalStyles, link)) return "#FF0000";
  auto in = [link](const auto& names) { return std::find(names.begin(), names.end(), link) != names.end(); };
  if (in(kEmotionalRed)) return "#FF0000";
  if (in(kEmotionalGreen)) return "#008000";
  if (in(kEmotionalBlue)) return "#0000FF";
  return kGrey;
}

// ---- Name lists ----

std::span<const std::string_view> pedigreeKinds() { return kPedigreeKinds; }
std::span<const std::string_view> medicalStatuses() { return kMedicalStatuses; }
std::span<const std::string_view> socialConnections() { return kSocialKeys; }

// ---- Descriptions ----

std::span<const Description> emotionalDescriptions() { return kEmotionalDescriptions; }
std::span<const Description> relationDescriptions() { return kRelationDescriptions; }
std::span<const Description> pedigreeDescriptions() { return kPedigreeDescriptions; }

// Inserts a blank only where an ASCII capital follows an ASCII lowercase letter, so runs of
// capitals are not split. For example, "LoveAffair" becomes "Love affair" with lowerCapitals and
// "Love Affair" without it.
std::string splitCamelCase(std::string_view name, bool lowerCapitals) {
  std::string out;
  out.reserve(name.size() + 4);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') {
      out.push_back(' ');
      if (lowerCapitals) c = static_cast<char>(c - 'A' + 'a');
    }
    out.push_back(c);
  }
  return out;
}

// Example: "EngagementAndSeparation" has no row of its own. Its base "Engagement" gives "Engaged",
// so the result is "Engaged, then separated" with the slash sentence added.
LabelText relationLabel(std::string_view relation) {
  std::string_view base = relation;
  // "AndLegalSeparation" does not end in "AndSeparation", so the two suffixes never both match and
  // their order is free.
  if (endsWith(base, "AndSeparation"))
    base.remove_suffix(std::string_view("AndSeparation").size());
  else if (endsWith(base, "AndLegalSeparation"))
    base.remove_suffix(std::string_view("AndLegalSeparation").size());
  // True exactly when a suffix was removed, since base is then shorter than relation.
  const bool separated = base != relation;
  // A row for the full name wins and suppresses the "then separated" suffix below. This is how
  // LegalCohabitationAndLegalSeparation keeps its own label.
  const Description* own = findDescription(relationDescriptions(), relation);
  const Description* row = own ? own : findDescription(relationDescriptions(), base);
  LabelText lt;
  if (row) {
    lt.label = std::string(row->label);
    lt.text = std::string(row->text);
  } else {
    // With no row for either name, the full relation is split at case changes. For example,
    // "CustomBond" becomes "Custom Bond".
    lt.label = splitCamelCase(relation, false);
    lt.text = "This file uses a custom relationship type.";
  }
  // The separation wording is added only when the text came from the base row or from the
  // fallback.
  if (separated && !own) {
    lt.label += ", then separated";
    lt.text = std::string(trimBlanks(lt.text + " A slash marks the separation."));
  }
  return lt;
}

std::string emotionalLabel(std::string_view link) {
  if (const Description* d = findDescription(kEmotionalDescriptions, link)) return std::string(d->label);
  return splitCamelCase(link, true);
}

// Dispatches on the element tag. A null object, or any tag other than the three handled, gives
// nullopt.
std::optional<Meaning> meaningOf(const XmlElement* object, Notation n, const GenogramDocument& doc) {
  if (!object) return std::nullopt;
  Meaning m;
  if (object->tag == "EmotionalRelationship") {
    std::string_view link = object->attr("EmotionalLink");
    // An empty link reads as Plain, for both its description and its style below.
    if (link.empty()) link = "Plain";
    if (const Description* d = findDescription(kEmotionalDescriptions, link)) {
      m.name = std::string(d->label);
      m.text = std::string(d->text);
    } else {
      m.name = splitCamelCase(link, false);
    }
    // Outside GenoPro, the note tells whether the link belongs to the clinical table. The full
    // stop is appended in both cases.
    if (n == Notation::genopro)
      m.note = "GenoPro notation";
    else
      m.note = findStyle(kClinicalEmotionalStyles, link) ? "McGoldrick / MFI 2023" : "GenoPro extension";
    m.note += ".";
    // Asks the style for the current notation. The sentence always names Entity1 first, as the one
    // the arrow points from.
    if (!emotionalStyle(link, n).arrow.empty())
      m.note += " The arrow points from " + personName(doc, object->attr("Entity1")) + " to " +
                personName(doc, object->attr("Entity2")) + ".";
    return m;
  }
  if (object->tag == "Family") {
    const std::string relation = pathText(object, "Relation");
    LabelText lt = relationLabel(relation);
    m.name = lt.label;
    std::string_view base = relation;
    // Only "AndSeparation" is removed here, so "LegalCohabitationAndLegalSeparation" keeps its
    // full name and skips the McGoldrick texts.
    if (endsWith(base, "AndSeparation")) base.remove_suffix(std::string_view("AndSeparation").size());
    // In McGoldrick notation these three bases get their own text in place of the description row.
    // The label still comes from relationLabel.
    if (n == Notation::mcgoldrick && (base == "Cohabitation" || base == "CommittedRelationship" || base == "LoveAffair")) {
      if (base == "Cohabitation")
        m.text = "The couple shares a home without being married; a dashed line joins them.";
      else if (base == "CommittedRelationship")
        m.text = "A committed couple relationship; an outer line encloses the dashed couple line.";
      else
        m.text = "A secret affair; a triangle marks the dashed couple line.";
      // Appended only when the suffix was actually removed.
      if (base != relation) m.text += " A slash records the separation.";
    } else if (n == Notation::nsgc) {
      // NSGC text is built from the label, so custom relations read naturally too.
      m.text = lt.label +
               ". A solid partner line is used in medical pedigrees; slashes record separation or divorce where "
               "applicable.";
    } else {
      m.text = lt.text;
    }
    // Family meanings note the notation's display title rather than the clinical or GenoPro split
    // used for links.
    m.note = std::string(notationTitle(n));
    return m;
  }
  if (object->tag == "PedigreeLink") {
    std::string_view kind = object->attr("PedigreeLink");
    if (const Description* d = findDescription(kPedigreeDescriptions, kind)) {
      m.name = std::string(d->label);
      m.text = std::string(d->text);
    } else {
      m.name = std::string(kind);
    }
    // Replaces the dotted-line description from kPedigreeDescriptions for every notation except
    // GenoPro.
    if (kind == "Foster" && n != Notation::genopro)
      m.text = "A dashed line connects the foster child to the caregiving family.";
    return m;
  }
  return std::nullopt;
}

}  // namespace rw
