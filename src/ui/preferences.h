// The user's preferences: what the window keeps between sessions in the local store under
// "rootweaver:prefs", and how that record is read and written.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/json.h"

namespace rw::ui {

struct PageLayout {
  std::string paper = "Letter";
  bool landscape = true;
  int pagesWide = 1;
  bool title = true;
};

// Which toolbars show.
struct Bars {
  bool standard = true, navigation = true, emotional = true, genogram = true;
};

// The medical-pedigree options of the GenoPro-compatible notation; unset means off.
struct MedicalOptions {
  std::optional<bool> diagonal, diamond, brackets;
};

struct Preferences {
  // The window's theme attribute: "light", "dark" or empty (follow the system).
  std::string theme;
  bool pictureMode = false;
  bool keepRecovery = true;
  bool gridLines = true;
  bool kinship = false;
  bool smoothLines = false;  // on in touch mode until the user says otherwise
  MedicalOptions medical;
  PageLayout layout;
  Bars bars;
  std::map<std::string, std::string> phrases;       // report wording by phrase key
  std::map<std::string, std::string> translations;  // English label -> translated label
};

// Merges a stored record over the preferences: a truthy theme is taken; keepRecovery and
// gridLines are switched off only by false; bars and layout merge field by field; a truthy
// medical, phrases or translations replaces the current one; smoothLines only when it is a bool.
void readPreferences(const json::Value& record, Preferences& preferences);
json::Value preferencesRecord(const Preferences& preferences);

}  // namespace rw::ui
