#pragma once

// The drawing vocabulary: the three symbol notations, the line style and colour of every couple
// relation and emotional link in each notation, stroke widths, dash patterns, the name lists the
// menus offer, and the labels and explanations shown to the user. Pure data and lookups.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rw {

class GenogramDocument;
struct XmlElement;

// ---- Notations ----

enum class Notation { mcgoldrick, nsgc, genopro };

struct NotationTitle {
  Notation notation;
  std::string_view key;
  std::string_view title;
};

// In the order of the "Symbol notation" menu.
inline constexpr std::array<NotationTitle, 3> notationTitles{{
    {Notation::mcgoldrick, "mcgoldrick", "McGoldrick / MFI 2023 genogram"},
    {Notation::nsgc, "nsgc", "NSGC medical pedigree (2022, corrected 2025)"},
    {Notation::genopro, "genopro", "GenoPro compatibility"},
}};

std::string_view notationKey(Notation n);
std::string_view notationTitle(Notation n);
// The notation of a key; nothing for any other text (keys are case-sensitive).
std::optional<Notation> parseNotation(std::string_view key);
// The document's notation: Global/Display/SymbolNotation when it is a key, else mcgoldrick.
Notation documentNotation(const GenogramDocument& doc);
// mcgoldrick and nsgc.
inline bool isClinical(Notation n) { return n != Notation::genopro; }

// ---- Dash patterns ----

// Pattern number to stroke-dasharray text; pattern 0 (solid) and unknown numbers give "".
std::string_view dashPattern(int pattern);
inline constexpr int kDashPatternCount = 13;

// The pattern number of a social relationship's Display Pattern code; 0 for a missing, empty or
// unknown code.
int genoProPattern(std::string_view code);

// ---- Couple relations ----

struct RelationStyle {
  int pattern = 0;
  std::string_view marks;  // "\\", "/", "//", "///", "X" or empty
  bool house = false;
  int lines = 1;           // 2: a doubled couple line
  friend bool operator==(const RelationStyle&, const RelationStyle&) = default;
};

struct RelationStyleRow {
  std::string_view relation;
  RelationStyle style;
};

// The relation table in menu order; its names are relationNames.
std::span<const RelationStyleRow> relationStyles();
std::span<const std::string_view> relationNames();

RelationStyle relationStyle(std::string_view relation, Notation n);
// "#" and six hexadecimal digits.
std::string_view relationColor(std::string_view relation, Notation n);

// ---- Stroke widths ----

// The GenoPro-compatible width of a size number (0-15; others count as the default size).
int sizeStrokeWidth(int sizeNumber);
// Line width of person symbols and couple lines for a size number.
double strokeWidth(int sizeNumber, Notation n);

// ---- Emotional links ----

struct EmotionalStyle {
  int lines = 1;                // parallel rails, 0 to 3
  std::string_view dash;        // rail dash array; empty: solid
  std::string_view marker;      // ring, rings, cutoff, repaired, cross, boxedCross, neverMet, diamond, question
  std::string_view arrow;       // open, triangle, filled, double
  int zigzag = 0;               // wavelength aimed at; 0: no zigzag
  bool doubleZigzag = false;
  std::string_view repeat;      // rungs, rings
  std::string_view railColor;   // rail colour when the link has none of its own
  friend bool operator==(const EmotionalStyle&, const EmotionalStyle&) = default;
};

struct EmotionalStyleRow {
  std::string_view link;
  EmotionalStyle style;
};

// The full table (38 rows, in menu order) and the 14 rows proper to the clinical notations.
std::span<const EmotionalStyleRow> emotionalStyles();
std::span<const EmotionalStyleRow> clinicalEmotionalStyles();
std::span<const std::string_view> emotionalLinkNames();

EmotionalStyle emotionalStyle(std::string_view link, Notation n);
std::string_view emotionalColor(std::string_view link, Notation n);

// ---- Other name lists ----

std::span<const std::string_view> pedigreeKinds();      // Biological, Adopted, Foster
std::span<const std::string_view> medicalStatuses();    // "", Carrier, Affected, ...
std::span<const std::string_view> socialConnections();  // 30 names

// ---- Descriptions ----

struct Description {
  std::string_view name;
  std::string_view label;
  std::string_view text;
};

std::span<const Description> emotionalDescriptions();
std::span<const Description> relationDescriptions();  // the first row is the empty relation
std::span<const Description> pedigreeDescriptions();

struct LabelText {
  std::string label;
  std::string text;
  friend bool operator==(const LabelText&, const LabelText&) = default;
};

// Label and explanation of a couple relation (custom and "...AndSeparation" names included).
LabelText relationLabel(std::string_view relation);
// Menu and legend label of an emotional link.
std::string emotionalLabel(std::string_view link);

struct Meaning {
  std::string name;
  std::string text;
  std::string note;
  friend bool operator==(const Meaning&, const Meaning&) = default;
};

// The "What this means" block of an emotional relationship, a family or a pedigree link;
// nothing for other objects.
std::optional<Meaning> meaningOf(const XmlElement* object, Notation n, const GenogramDocument& doc);

// "FooBar" -> "Foo Bar": a blank between every lower-case letter and a following capital;
// with lowerCapitals the capital is made lower case ("Foo bar").
std::string splitCamelCase(std::string_view name, bool lowerCapitals);

}  // namespace rw
