// Commands that open the program's dialogs: the Family Wizard, About, Page Layout, the encrypted
// copies and the case library, translation and phrases, the alphabets, and the check for updates.
#include "platform/json.h"
#include "rootweaver_version.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

// The version is always shown first. The download page is then opened either through the host
// window or through the shell, and the address is shown as a toast if opening fails.
void checkForUpdates(App& app) {
  const std::string address = kDownloadAddress;
  app.toast("You have Rootweaver " + std::string(kVersion) + ". Opening the download page in your browser\xE2\x80\xA6");
  // The address is captured by value so the fallback still holds it when the shell's callback runs
  // later.
  auto failed = [&app, address] { app.toast("Download page: " + address); };
  // With no shell, the host's openWindow reports failure by returning false.
  if (!app.shellPresent()) {
    if (!app.host().openWindow(address)) failed();
    return;
  }
  // The shell receives the address as a JSON object {"url": address} under the "open_url" call,
  // and only the callback's success flag is looked at.
  json::Value args = json::Value::object();
  args.set("url", json::Value::string(address));
  app.host().shellInvoke("open_url", json::write(args), [failed](bool opened, std::string) {
    if (!opened) failed();
  });
}

namespace {

// A command whose action is one of the flows above, which ignore the argument.
template <void (*flow)(App&)>
void run(App& app, std::string_view) {
  // The template turns each argument-free dialog flow into a command action, dropping the
  // argument.
  flow(app);
}

void backup(App& app) { saveEncryptedCopy(app, EncryptedCopy::backup); }
void send(App& app) { saveEncryptedCopy(app, EncryptedCopy::send); }
// An empty set of translations puts the menus back in English.
void backToEnglish(App& app) { installTranslations(app, {}); }

// None of these entries has a refusal or touches; each one only opens its flow.
constexpr Command kCommands[] = {
    {.id = "wizard", .label = "Family Wizard\xE2\x80\xA6", .icon = "wizard", .action = run<openFamilyWizard>},
    {.id = "about", .label = "Keyboard Shortcuts and About\xE2\x80\xA6", .icon = "info", .action = run<showAbout>},
    {.id = "pageLayout", .label = "Page Layout\xE2\x80\xA6", .action = run<openPageLayout>},
    {.id = "backup", .label = "Backup (encrypted)\xE2\x80\xA6", .action = run<backup>},
    {.id = "send", .label = "Send\xE2\x80\xA6 (encrypted file)", .action = run<send>},
    {.id = "inbox", .label = "Open Inbox and Backups\xE2\x80\xA6", .action = run<openEncryptedFile>},
    {.id = "librarySave", .label = "Save to Database\xE2\x80\xA6", .action = run<saveToLibrary>},
    {.id = "libraryOpen", .label = "Open from Database\xE2\x80\xA6", .action = run<openLibrary>},
    {.id = "translate", .label = "Translate Menus\xE2\x80\xA6", .action = run<openTranslateMenus>},
    {.id = "translateReset", .label = "Back to English", .action = run<backToEnglish>},
    {.id = "phrases", .label = "Phrase Editor\xE2\x80\xA6", .action = run<openPhraseEditor>},
    {.id = "alphabets", .label = "Display Alphabets\xE2\x80\xA6", .action = run<showAlphabets>},
    {.id = "updates", .label = "Check for Updates\xE2\x80\xA6", .action = run<checkForUpdates>},
};

}  // namespace

std::span<const Command> dialogCommands() { return kCommands; }

}  // namespace rw::ui
