/*
 * Builds the modal dialog's markup, hands it to the host's `modalRoot` region and keeps the answer
 * and redraw callbacks while a dialog is open. `show` overwrites any callbacks held before, and
 * `close` clears them, so `isOpen`, `answer`, `redrawn` and the element updates all act only
 * between the two. `askText`, `askConfirm` and `askPassword` wrap the caller's callback in one
 * that calls `close` first and then passes on a plain result. `askPassword` closes only once the
 * entry is accepted or the dialog is dismissed.
 */
#include "ui/dialogs.h"

#include "render/markup.h"
#include "ui/markup.h"

namespace rw::ui {

namespace {

// The selector `show` passes to `focusFirst`, so the first visible field, list, text area or
// primary button gets the focus; hidden inputs are skipped.
constexpr std::string_view kFocusable = "input:not([type=hidden]), select, textarea, button.primary";

// The title and the button texts are escaped here, but the body is inserted as given. The close
// button's empty `data-dialog` answers the empty value, as dismissing does.
std::string dialogMarkup(const Dialog& dialog) {
  std::string m;
  m += "<div class=\"modal-back\" data-dialog-back=\"1\"><div class=\"modal";
  if (dialog.wide) m += " wide";
  m += "\" role=\"dialog\" aria-modal=\"true\" aria-labelledby=\"modalTitle\">";
  m += "<div class=\"modal-head\"><h3 id=\"modalTitle\">";
  appendEscaped(m, dialog.title);
  m += "</h3><button class=\"iconbtn\" data-dialog=\"\" title=\"Close\" aria-label=\"Close\">\xC3\x97</button></div>";
  m += "<div class=\"modal-body\">";
  m += dialog.bodyMarkup;
  m += "</div><div class=\"modal-foot\">";
  // Only the first button can be primary, and only when its value is non-empty: askConfirm's "yes"
  // button is primary, while a dialog that keeps the default single Close button has none.
  bool first = true;
  for (const auto& button : dialog.buttons) {
    m += "<button class=\"btn";
    if (first && !button.value.empty()) m += " primary";
    m += "\" data-dialog=\"";
    appendEscaped(m, button.value);
    m += "\">";
    appendEscaped(m, button.label);
    m += "</button>";
    first = false;
  }
  m += "</div></div></div>";
  return m;
}

// Why a password entry is not accepted, or nothing.
std::string_view passwordError(const std::string& password, const std::string& repetition, bool repeat) {
  // The checks run in this order. With repeat, "abc" against "abd" reports the mismatch before the
  // length, and two empty entries match but fail the length check, so "Enter the password." is
  // only reached without repeat. Length is counted by utf16Length.
  if (repeat && password != repetition) return "The passwords don't match.";
  if (repeat && utf16Length(password) < 8) return "Use at least 8 characters.";
  if (password.empty()) return "Enter the password.";
  return {};
}

}  // namespace

// Sets the markup before removing `hidden` and focuses last, so focus goes to an element that is
// already visible.
void Dialogs::show(Dialog dialog, std::function<void(DialogAnswer)> done, std::function<void()> redrawn) {
  done_ = std::move(done);
  redrawn_ = std::move(redrawn);
  host_.setHtml("modalRoot", dialogMarkup(dialog));
  host_.removeAttr("modalRoot", "hidden");
  host_.focusFirst("modalRoot", kFocusable);
}

// Clearing `done_` makes `isOpen` false, so the element updates and late answers from the page do
// nothing afterwards.
void Dialogs::close() {
  done_ = nullptr;
  redrawn_ = nullptr;
  host_.setHtml("modalRoot", "");
  host_.setAttr("modalRoot", "hidden", "");
}

void Dialogs::answer(DialogAnswer answer) {
  if (!done_) return;
  auto done = done_;  // the callback may close the dialog, and with it done_
  done(std::move(answer));
}

void Dialogs::redrawn() {
  if (!redrawn_) return;
  auto redrawn = redrawn_;  // the callback may close the dialog
  redrawn();
}

// Each element update is dropped while no dialog is open.
void Dialogs::replace(std::string_view id, std::string_view markup) {
  if (isOpen()) host_.setHtml(id, markup);
}

void Dialogs::patch(std::string_view id, const std::vector<HtmlPatch>& steps) {
  if (isOpen()) host_.patchHtml(id, steps);
}

void Dialogs::setText(std::string_view id, std::string_view text) {
  if (isOpen()) host_.setText(id, text);
}

void Dialogs::setValue(std::string_view id, std::string_view value) {
  if (isOpen()) host_.setValue(id, value);
}

void Dialogs::scrollToTop(std::string_view id) {
  if (isOpen()) host_.scrollToTop(id);
}

void Dialogs::askText(std::string_view title, std::string_view defaultText,
                      std::function<void(std::optional<std::string>)> done) {
  std::string body = "<input class=\"field full\" type=\"text\" name=\"text\" data-enter=\"1\" value=\"";
  appendEscaped(body, defaultText);
  body += "\">";
  // The dialog is closed before `done` runs, so `done` may open another dialog. A missing "text"
  // field gives the empty string through `std::map::operator[]`, not `nullopt`.
  show(Dialog{std::string(title), body, {{"OK", "ok"}, {"Cancel", "cancel"}}, false}, [this, done](DialogAnswer a) {
    close();
    if (a.value == "ok") done(a.fields["text"]);
    else done(std::nullopt);
  });
}

void Dialogs::askConfirm(std::string_view title, std::string_view text, std::string_view confirmLabel,
                         std::function<void(bool)> done) {
  std::string body = "<p>" + escapeMarkup(text) + "</p>";
  show(Dialog{std::string(title), body, {{std::string(confirmLabel), "yes"}, {"Cancel", "cancel"}}, false},
       [this, done](DialogAnswer a) {
         close();
         done(a.value == "yes");
       });
}

void Dialogs::askPassword(std::string_view title, std::string_view hint, bool repeat,
                          std::function<void(std::string)> done) {
  std::string body = "<p>" + escapeMarkup(hint) + "</p>";
  body += "<input class=\"field full\" type=\"password\" name=\"password\" placeholder=\"Password\" "
          "autocomplete=\"new-password\" data-enter=\"1\">";
  if (repeat)
    body += "<input class=\"field full gap\" type=\"password\" name=\"repeat\" placeholder=\"Repeat password\" "
            "autocomplete=\"new-password\" data-enter=\"1\">";
  // The empty error line that a refused entry fills in place.
  body += "<p id=\"modalError\" class=\"error\" role=\"alert\"></p>";
  // The same dialog, fields and error line kept, stays until it is answered: an unacceptable
  // entry only updates the error line.
  show(Dialog{std::string(title), body, {{"OK", "ok"}, {"Cancel", "cancel"}}, false},
       [this, repeat, done](DialogAnswer a) {
         if (a.value == "ok") {
           // Without repeat there is no "repeat" field; the empty string `operator[]` inserts is
           // ignored by `passwordError`.
           std::string_view error = passwordError(a.fields["password"], a.fields["repeat"], repeat);
           if (!error.empty()) {
             host_.setText("modalError", error);
             return;
           }
         }
         close();
         // Cancel, the close button and the backdrop all give the empty text. An accepted password
         // is never empty, so the empty text always means cancelled.
         done(a.value == "ok" ? a.fields["password"] : std::string());
       });
}

void Dialogs::toast(std::string_view message) {
  // The text is set before the region is shown.
  host_.setText("toast", message);
  host_.removeAttr("toast", "hidden");
  host_.startTimer(Timer::toast, toastMilliseconds);
}

}  // namespace rw::ui
