// Encrypted copies of the document: a backup and a file to send, each sealed with a password the
// user chooses, and opening such a file again.
#include <chrono>
#include <memory>

#include "model/container.h"
#include "model/crypto.h"
#include "model/library.h"
#include "ui/app.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

namespace {

constexpr std::string_view kBackupHint =
    "Choose a password for this backup. Without it the backup cannot be opened, so keep it safe.";
constexpr std::string_view kSendHint =
    "Choose a password and give it to the recipient separately (for example by phone). The file is useless without "
    "it.";
constexpr std::string_view kBackupSaved = "Encrypted backup saved";
constexpr std::string_view kSendSaved = "Encrypted file saved. Send it with any app; it opens only with the password.";

}  // namespace

// A backup's name carries the day and a sent copy's does not: base "Smith" with today "D" gives
// "Smith backup D" for a backup and plain "Smith" for a send, each followed by
// kEncryptedExtension.
std::string encryptedCopyName(std::string_view base, EncryptedCopy kind, std::string_view today) {
  std::string name(base);
  if (kind == EncryptedCopy::backup) name += " backup " + std::string(today);
  return name + std::string(kEncryptedExtension);
}

// Keeps the first ten characters of the timestamp for now, the date part.
std::string todayUtc() { return isoTimestamp(std::chrono::system_clock::now()).substr(0, 10); }

void saveEncryptedCopy(App& app, EncryptedCopy kind) {
  const bool backup = kind == EncryptedCopy::backup;
  app.dialogs().askPassword(backup ? "Encrypted Backup" : "Send Securely", backup ? kBackupHint : kSendHint, true,
                            [&app, kind](std::string password) {
    // An empty password saves nothing and shows no toast.
    if (password.empty()) return;
    // The document as it is when the password is given.
    const std::string name = encryptedCopyName(baseName(app.session().name()), kind, todayUtc());
    // Shared so the secret can pass through the nested callbacks: wiped here when the container
    // fails, else moved into encryptBytes.
    auto secret = std::make_shared<std::string>(std::move(password));
    // Every callback holds the app by reference, so the app must outlive the whole chain.
    writeContainer(app.document().toXml(), [&app, kind, name, secret](platform::Outcome<platform::Bytes> gno) {
      if (!gno.ok) {
        wipeSecret(*secret);
        app.toast("Could not save " + name + ": " + gno.error);
        return;
      }
      encryptBytes(std::move(gno.value), std::move(*secret), [&app, kind, name](platform::Outcome<platform::Bytes> sealed) {
        if (!sealed.ok) {
          app.toast("Could not encrypt " + name + ": " + sealed.error);
          return;
        }
        // The "rootweaver" extension matches the one openEncryptedFile accepts.
        app.saveFile(name, std::move(sealed.value), std::string(kEncryptedFilterName), "rootweaver",
                     "application/octet-stream", [&app, kind](bool written) {
                       // A cancelled or failed save shows nothing here.
                       if (written) app.toast(kind == EncryptedCopy::backup ? kBackupSaved : kSendSaved);
                     });
      });
    });
  });
}

void openEncryptedFile(App& app) {
  // The chosen file goes to openFile unchanged, as any other document does.
  app.chooseFile(std::string(kEncryptedFilterName), {"rootweaver"},
                 [&app](std::string name, std::vector<std::uint8_t> bytes) { app.openFile(std::move(name), std::move(bytes)); });
}

}  // namespace rw::ui
