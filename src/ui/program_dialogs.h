// The program's dialogs of the File, Tools, Language and Help areas and the flows behind them:
// the Family Wizard, About, Page Layout, the encrypted backup and send, the case library,
// Translate Menus, the Phrase Editor, Display Alphabets and the check for updates. Each dialog
// only collects answers; the edits they lead to run afterwards, as change transactions of the app
// or as preference changes. A dialog that is cancelled or dismissed changes nothing.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "edit/family_wizard.h"
#include "ui/dialogs.h"
#include "ui/preferences.h"

namespace rw::ui {

class App;

// --- Family Wizard (wizard_dialog.cpp)
// The answer as a plan: names trimmed, the mother's last name the father's when empty, a relation
// the list does not hold read as Marriage, sons and daughters by childrenFromText.
FamilyPlan familyPlanFromAnswer(const DialogAnswer& answer);
// Creates the family in one change around the view's centre on the active GenoMap and selects
// the new people and the family.
void openFamilyWizard(App& app);

// --- About (about_dialog.cpp)
void showAbout(App& app);

// --- Page Layout (page_layout_dialog.cpp)
// The layout OK answers: the paper (the current one when the answer names none of the list), the
// orientation, pages across rounded and held to 1 to 10 (1 when not a number), the title.
PageLayout pageLayoutFromAnswer(const DialogAnswer& answer, const PageLayout& current);
// On OK the layout preference is replaced, saved and the window redrawn.
void openPageLayout(App& app);

// --- Encrypted copies (backup_dialog.cpp)
enum class EncryptedCopy { backup, send };
// "{base} backup {today}.rootweaver" or "{base}.rootweaver".
std::string encryptedCopyName(std::string_view base, EncryptedCopy kind, std::string_view today);
// Today's date in UTC as year-month-day ("2025-03-14").
std::string todayUtc();
// Asks for a password with its repetition, packs the document into a .gno container, encrypts it
// and offers it to the save service; says so once it is written.
void saveEncryptedCopy(App& app, EncryptedCopy kind);
// Asks for an encrypted file and opens it (the open flow asks for its password).
void openEncryptedFile(App& app);

// --- Case library (library_dialog.cpp)
// Both ask for the library password the first time the library is used in this process
// (creating the library with the first one) and keep it once it opens the library.
void saveToLibrary(App& app);
// The Case Library dialog: the cases, newest first, to open or delete, and the open document to
// save. It shows at once, with the number of cases read so far, until the listing is done.
void openLibrary(App& app);

// --- Translate Menus (translate_dialog.cpp)
// The labels offered: those seen, those of the menus and toolbars and those of the commands, once
// each, sorted with the locale-aware comparison.
std::vector<std::string> labelsToTranslate(const App& app);
// Makes the map the user's translations, saves the preferences, builds the menu bar and the
// toolbars again and redraws the window.
void installTranslations(App& app, std::map<std::string, std::string> translations);
void openTranslateMenus(App& app);

// --- Phrase Editor (phrase_dialog.cpp)
// Save stores every phrase as typed, Defaults empties the stored phrases; both save the
// preferences.
void openPhraseEditor(App& app);

// --- Display Alphabets (alphabets_dialog.cpp)
void showAlphabets(App& app);

// --- Check for updates (commands_dialogs.cpp)
// Says which version this is and opens the download page: through the shell's one permitted
// address when the shell is present, else in a new browser window; when that fails, names the
// page's address.
void checkForUpdates(App& app);

}  // namespace rw::ui
