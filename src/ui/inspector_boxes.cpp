// The editors of objects placed on the map by themselves: text boxes (labels and social
// entities), special symbols and secrets, and households.
#include <cmath>
#include <cstdlib>

#include "model/values.h"
#include "ui/app.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// Used both to show a box that stores no size and as the fallback for a rejected typed size, so a
// rejected entry leaves the box at the same size the field shows for an unsized box.
constexpr int kDefaultWidth = 100, kDefaultHeight = 40;

// Only ASCII letters, digits and underscore count, so any byte outside ASCII ends a word.
bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// How often "ind" followed by letters, digits or underscores occurs in the text.
int peopleNamedIn(std::string_view objects) {
  // Counts each "ind" run that has at least one word character after it. For example, "ind1 ind"
  // gives 1, because the trailing "ind" has nothing after it.
  int count = 0;
  for (std::size_t at = objects.find("ind"); at != std::string_view::npos; at = objects.find("ind", at)) {
    std::size_t end = at + 3;
    while (end < objects.size() && isWordCharacter(objects[end])) ++end;
    if (end > at + 3) ++count;
    // Jumps past the whole word so an "ind" inside it is not counted again. For "indind1", the
    // first match reaches the end, giving a count of 1. Without a word it moves on by one
    // character.
    at = end > at + 3 ? end : at + 1;
  }
  return count;
}

// A box size as typed: a whole number above 0, else the fallback.
std::string boxSize(std::string_view value, int fallback) {
  // Surrounding white space is dropped first, so " 12 " is read as 12.
  const std::string text = trimmed(value);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // The whole text must parse, so "12px" or "" fall back. std::isfinite rejects the "inf" and
  // "nan" that strtod accepts.
  const bool read = !text.empty() && end == text.c_str() + text.size() && std::isfinite(number);
  const double whole = read ? roundHalfUp(number) : 0;
  // Example: "12.6" rounds to 13 and is kept. "0.4" rounds to 0, and anything above 1e9 gives the
  // fallback. The result is always a decimal string.
  return std::to_string(whole >= 1 && whole <= 1e9 ? static_cast<long long>(whole) : fallback);
}

// Reads the size from the Position child. An absent or empty attribute shows the same default that
// boxSize falls back to.
std::string shownSize(const XmlElement& box, std::string_view attribute, int fallback) {
  const std::string_view stored = attrOf(firstChild(&box, "Position"), attribute);
  return stored.empty() ? std::to_string(fallback) : std::string(stored);
}

using Doc = GenogramDocument;
using El = XmlElement;
using Text = std::string_view;

// Text is stored untrimmed so typed line breaks and spacing survive. An empty value goes through
// setFieldText's clearing path. Width and Height create Position when it is missing.
constexpr FieldEdit kTextBoxFields[] = {
    {"Text", nullptr, [](Doc&, El& b, Text, Text v) { setFieldText(b, "Text", v); }},
    {"Width", nullptr,
     [](Doc&, El& b, Text, Text v) { ensurePath(b, "Position").setAttr("Width", boxSize(v, kDefaultWidth)); }},
    {"Height", nullptr,
     [](Doc&, El& b, Text, Text v) { ensurePath(b, "Position").setAttr("Height", boxSize(v, kDefaultHeight)); }},
};

// Colours are stored upper-cased. Description writes only on a Secret and does nothing on a
// SpecialSymbol, matching the editor, which shows that field only for secrets.
constexpr FieldEdit kSymbolFields[] = {
    {"Color", nullptr, [](Doc&, El& s, Text, Text v) { s.setAttr("Color", upperCase(v)); }},
    {"Description", nullptr,
     [](Doc&, El& s, Text, Text v) {
       if (s.tag == "Secret") setFieldText(s, "Comment", v);
     }},
};

constexpr FieldEdit kHouseholdFields[] = {
    {"LineColor", nullptr, [](Doc&, El& h, Text, Text v) { ensurePath(h, "Display/Color").setAttr("Line", upperCase(v)); }},
    {"Pattern", nullptr,
     [](Doc&, El& h, Text, Text v) {
       // Only "." is stored. Any other value, including the "Solid" choice's "", removes the
       // attribute, so Solid is represented by absence.
       if (v == ".") ensurePath(h, "Display").setAttr("Pattern", ".");
       else if (XmlElement* display = firstChild(&h, "Display")) display->removeAttr("Pattern");
     }},
};

}  // namespace

// Both Label and SocialEntity use this editor; only the heading differs by tag. Field names match
// the entries of kTextBoxFields.
void writeTextBoxEditor(const App&, const XmlElement& box, PanelWriter& out) {
  out.head("label", box.tag == "SocialEntity" ? "Social entity" : "Label", "Text box on the map");
  out.beginSection("Content");
  out.textField("Text", "Text", pathText(&box, "Text"), TextKind::lines);
  out.beginRow();
  out.textField("Width", "Width", shownSize(box, "Width", kDefaultWidth), TextKind::number);
  out.textField("Height", "Height", shownSize(box, "Height", kDefaultHeight), TextKind::number);
  out.endRow();
  out.endSection();
}

void writeSymbolEditor(const App&, const XmlElement& symbol, PanelWriter& out) {
  // The head has three cases: a Secret; a symbol whose Symbol attribute is "MultipleCultures"; and
  // any other symbol, shown as immigration.
  const bool secret = symbol.tag == "Secret";
  const bool cultures = !secret && symbol.attr("Symbol") == "MultipleCultures";
  out.head(secret ? "secret" : cultures ? "cultures" : "immigration",
           secret ? "Secret" : cultures ? "Multiple cultures" : "Immigration", "Genogram symbol");
  out.beginSection("Display");
  out.textField("Color", "Colour", colourFieldValue(symbol.attr("Color"), "#000000"), TextKind::colour);
  // Only secrets get Description, because kSymbolFields writes Comment only for the Secret tag.
  if (secret) out.textField("Description", "Description", pathText(&symbol, "Comment"), TextKind::lines);
  out.endSection();
}

void writeHouseholdEditor(const App&, const XmlElement& household, PanelWriter& out) {
  // The subtitle counts "ind" words in the Objects text, so "ind1 ind2" shows "2 people".
  out.head("household", "Household", std::to_string(peopleNamedIn(pathText(&household, "Objects"))) + " people");
  out.beginSection("Display");
  out.textField("LineColor", "Line colour",
                colourFieldValue(attrOf(getPath(&household, "Display/Color"), "Line"), "#008000"), TextKind::colour);
  // The "" choice matches an absent Pattern attribute, which attrOf reads as empty, so an
  // unpatterned household shows Solid.
  const Choice patterns[] = {{"", "Solid"}, {".", "Dotted"}};
  out.listField("Pattern", "Line", patterns, attrOf(firstChild(&household, "Display"), "Pattern"));
  out.endSection();
}

// Each returns a span over a constexpr array with static storage, so the span stays valid for the
// whole program.
std::span<const FieldEdit> textBoxFields() { return kTextBoxFields; }
std::span<const FieldEdit> symbolFields() { return kSymbolFields; }
std::span<const FieldEdit> householdFields() { return kHouseholdFields; }

}  // namespace rw::ui
