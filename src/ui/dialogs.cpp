// The modal dialog service: one dialog at a time over a backdrop in the region `modalRoot`.
// The page reports a pressed button (data-dialog="value"), the close button, Escape and presses on
// the backdrop through onDialog; dismissing answers the empty value.
#include <string>

#include "ui/app.h"
#include "ui/markup.h"

namespace rw::ui {

namespace {

constexpr std::string_view kFocusable = "input:not([type=hidden]), select, textarea, button.primary";

}  // namespace

void App::showDialog(Dialog dialog, std::function<void(DialogAnswer)> done) {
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
  bool first = true;
  for (const auto& b : dialog.buttons) {
    m += "<button class=\"btn";
    if (first && !b.value.empty()) m += " primary";
    m += "\" data-dialog=\"";
    appendEscaped(m, b.value);
    m += "\">";
    appendEscaped(m, b.label);
    m += "</button>";
    first = false;
  }
  m += "</div></div></div>";
  dialogDone_ = std::move(done);
  host_.setHtml("modalRoot", m);
  host_.removeAttr("modalRoot", "hidden");
  host_.focusFirst("modalRoot", kFocusable);
}

void App::onDialog(DialogAnswer answer) {
  if (!dialogDone_) return;
  auto done = dialogDone_;
  done(std::move(answer));
}

void App::askText(std::string_view title, std::string_view defaultText,
                  std::function<void(std::optional<std::string>)> done) {
  std::string body = "<input class=\"field full\" type=\"text\" name=\"text\" data-enter=\"1\" value=\"";
  appendEscaped(body, defaultText);
  body += "\">";
  showDialog(Dialog{std::string(title), body, {{"OK", "ok"}, {"Cancel", "cancel"}}, false},
             [this, done](DialogAnswer a) {
               dialogDone_ = nullptr;
               host_.setHtml("modalRoot", "");
               host_.setAttr("modalRoot", "hidden", "");
               if (a.value == "ok") done(a.fields["text"]);
               else done(std::nullopt);
             });
}

void App::askConfirm(std::string_view title, std::string_view text, std::string_view confirmLabel,
                     std::function<void(bool)> done) {
  std::string body = "<p>" + escaped(text) + "</p>";
  showDialog(Dialog{std::string(title), body, {{std::string(confirmLabel), "yes"}, {"Cancel", "cancel"}}, false},
             [this, done](DialogAnswer a) {
               dialogDone_ = nullptr;
               host_.setHtml("modalRoot", "");
               host_.setAttr("modalRoot", "hidden", "");
               done(a.value == "yes");
             });
}

void App::askPassword(std::string_view title, std::string_view hint, bool repeat, std::function<void(std::string)> done) {
  std::string body = "<p>" + escaped(hint) + "</p>";
  body += "<input class=\"field full\" type=\"password\" name=\"password\" placeholder=\"Password\" "
          "autocomplete=\"new-password\" data-enter=\"1\">";
  if (repeat)
    body += "<input class=\"field full gap\" type=\"password\" name=\"repeat\" placeholder=\"Repeat password\" "
            "autocomplete=\"new-password\" data-enter=\"1\">";
  body += "<p id=\"modalError\" class=\"error\" role=\"alert\"></p>";
  // The same dialog, fields and error line kept, stays until it is answered: an unacceptable
  // entry only updates the error line.
  showDialog(Dialog{std::string(title), body, {{"OK", "ok"}, {"Cancel", "cancel"}}, false},
             [this, repeat, done](DialogAnswer a) {
               std::string error;
               if (a.value == "ok") {
                 const std::string& pw = a.fields["password"];
                 if (repeat && pw != a.fields["repeat"]) error = "The passwords don't match.";
                 else if (repeat && utf16Length(pw) < 8) error = "Use at least 8 characters.";
                 else if (pw.empty()) error = "Enter the password.";
                 if (!error.empty()) {
                   host_.setText("modalError", error);
                   return;
                 }
               }
               dialogDone_ = nullptr;
               host_.setHtml("modalRoot", "");
               host_.setAttr("modalRoot", "hidden", "");
               done(a.value == "ok" ? a.fields["password"] : std::string());
             });
}

}  // namespace rw::ui
