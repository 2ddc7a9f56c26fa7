// Commands on how the document is drawn: emotional relationships shown or not, the kinship
// diagram, smooth lines, the symbol notation and its medical options, the tag under people, and
// which toolbars show.
#include <algorithm>
#include <array>

#include "render/notation.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/toolbars.h"

namespace rw::ui {

namespace {

constexpr std::string_view kNotationPath = "Global/Display/SymbolNotation";
constexpr std::string_view kTagPath = "Global/Display/Tag";
constexpr std::array<std::string_view, 3> kTagFormats{"YoB_YoD", "DoB_DoD", "Nothing"};

// The flag of a toolbar in the preferences (const or not); null for an unknown key.
template <class Prefs>
auto toolbarFlag(Prefs& preferences, std::string_view key) -> decltype(&preferences.bars.standard) {
  auto& bars = preferences.bars;
  if (key == "standard") return &bars.standard;
  if (key == "navigation") return &bars.navigation;
  if (key == "emotional") return &bars.emotional;
  if (key == "genogram") return &bars.genogram;
  return nullptr;
}

template <class Options>
auto medicalOption(Options& medical, std::string_view option) -> decltype(&medical.diagonal) {
  if (option == "diagonal") return &medical.diagonal;
  if (option == "diamond") return &medical.diamond;
  if (option == "brackets") return &medical.brackets;
  return nullptr;
}

// --- refusals: silent, for menus offer only the arguments that exist

std::optional<Refusal> unknownNotation(const App&, std::string_view key) {
  if (!parseNotation(key)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> unknownMedicalOption(const App&, std::string_view option) {
  static const MedicalOptions kNone;
  if (option != "all" && !medicalOption(kNone, option)) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> unknownTag(const App&, std::string_view format) {
  if (std::find(kTagFormats.begin(), kTagFormats.end(), format) == kTagFormats.end()) return Refusal{};
  return std::nullopt;
}

std::optional<Refusal> unknownToolbar(const App& app, std::string_view key) {
  if (!toolbarFlag(app.preferences(), key)) return Refusal{};
  return std::nullopt;
}

// --- actions

// Inside the change transaction: the notation written into the document, the medical options
// cleared, and the glyphs drawn again in the new notation.
void setNotation(App& app, std::string_view key) {
  app.preferences().medical = MedicalOptions{};
  app.glyphs().clear();
  setPathText(*app.editableDocument().root, kNotationPath, key);
}

// `med:all` switches between the NSGC pedigree and McGoldrick; `med:OPTION` toggles one option of
// the GenoPro-compatible notation and switches to it.
void setMedical(App& app, std::string_view option) {
  if (option == "all") {
    const bool nsgc = documentNotation(app.document()) == Notation::nsgc;
    setNotation(app, nsgc ? "mcgoldrick" : "nsgc");
    return;
  }
  std::optional<bool>& flag = *medicalOption(app.preferences().medical, option);
  flag = !flag.value_or(false);
  app.glyphs().clear();
  setPathText(*app.editableDocument().root, kNotationPath, "genopro");
}

void setTag(App& app, std::string_view format) { setPathText(*app.editableDocument().root, kTagPath, format); }

bool medicalChecked(const App& app, std::string_view option) {
  if (option == "all") return documentNotation(app.document()) == Notation::nsgc;
  const std::optional<bool>* flag = medicalOption(app.preferences().medical, option);
  return flag && flag->value_or(false);
}

bool tagChecked(const App& app, std::string_view format) {
  std::string tag = pathText(app.document().root.get(), kTagPath);
  if (tag.empty()) tag = "YoB_YoD";
  return tag == format;
}

bool toolbarChecked(const App& app, std::string_view key) {
  const bool* flag = toolbarFlag(app.preferences(), key);
  return flag && *flag;
}

constexpr Command kCommands[] = {
    {.id = "showEmotional", .label = "Display Emotional Relationships", .icon = "emotions", .touches = Touches::panels,
     .action = [](App& app, std::string_view) { app.display().showEmotional = !app.display().showEmotional; },
     .checked = [](const App& app, std::string_view) { return app.display().showEmotional; }},
    {.id = "kinship", .label = "Anthropological Kinship Diagram", .touches = Touches::preferences,
     .action =
         [](App& app, std::string_view) {
           app.preferences().kinship = !app.preferences().kinship;
           app.glyphs().clear();
         },
     .checked = [](const App& app, std::string_view) { return app.preferences().kinship; }},
    {.id = "smoothLines", .label = "Smooth Relationship Lines", .touches = Touches::preferences,
     .action = [](App& app, std::string_view) { app.preferences().smoothLines = !app.preferences().smoothLines; },
     .checked = [](const App& app, std::string_view) { return app.preferences().smoothLines; }},
    // "notation:mcgoldrick", "notation:nsgc" or "notation:genopro".
    {.id = "notation", .family = true, .label = "Symbol notation", .touches = Touches::documentAndPreferences,
     .refusal = unknownNotation, .action = setNotation,
     .checked = [](const App& app, std::string_view key) { return app.notationInEffect() == key; }},
    // "med:all", "med:diagonal", "med:diamond" or "med:brackets".
    {.id = "med", .family = true, .label = "Medical Pedigree", .touches = Touches::documentAndPreferences,
     .refusal = unknownMedicalOption, .action = setMedical, .checked = medicalChecked},
    // "tag:YoB_YoD", "tag:DoB_DoD" or "tag:Nothing": what people show under their name.
    {.id = "tag", .family = true, .label = "Display", .touches = Touches::document, .refusal = unknownTag,
     .action = setTag, .checked = tagChecked},
    // "bar:standard", "bar:navigation", "bar:emotional" or "bar:genogram".
    {.id = "bar", .family = true, .label = "Toolbar", .touches = Touches::preferences, .refusal = unknownToolbar,
     .action =
         [](App& app, std::string_view key) {
           bool* shown = toolbarFlag(app.preferences(), key);
           *shown = !*shown;
         },
     .checked = toolbarChecked},
};

}  // namespace

std::span<const Command> displayCommands() { return kCommands; }

}  // namespace rw::ui
