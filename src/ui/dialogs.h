// The modal dialog service and the transient message. One dialog at a time shows over a
// backdrop in the region `modalRoot`; the page reports a pressed button (data-dialog="value"),
// the close button, Escape and presses on the backdrop, and dismissing answers the empty value.
// The transient message (`toast`) shows one line for a few seconds; a newer one replaces it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host.h"

namespace rw::ui {

// A button of a dialog: its label and the value the dialog answers when it is pressed.
struct DialogButton {
  std::string label;
  std::string value;
};

struct Dialog {
  std::string title;
  std::string bodyMarkup;  // already escaped where it holds outside text
  std::vector<DialogButton> buttons{{"Close", ""}};
  bool wide = false;
};

// The answer of a dialog: the pressed button's value (empty when dismissed) and the values of
// the dialog's named fields at that moment.
struct DialogAnswer {
  std::string value;
  std::map<std::string, std::string> fields;
};

class Dialogs {
 public:
  static constexpr int toastMilliseconds = 2600;

  explicit Dialogs(Host& host) : host_(host) {}

  // Shows the dialog; `done` receives every answer until the dialog is closed with close().
  // Besides its buttons, a dialog that changes while it is open hears from its live elements: a
  // field with data-dialog-input="VALUE" at every keystroke, a field or list with
  // data-dialog-change="VALUE" when its value is committed (both answer VALUE with the one field
  // "value"), and a scrolled element with data-dialog-scroll="VALUE" (the fields "top" and
  // "height" in pixels). `redrawn`, when given, runs after every redraw of the window while the
  // dialog is open, so a dialog that shows the document can follow its changes.
  void show(Dialog dialog, std::function<void(DialogAnswer)> done, std::function<void()> redrawn = nullptr);
  // Empties and hides the dialog region; later answers are ignored.
  void close();
  // An answer from the page; ignored when no dialog is open.
  void answer(DialogAnswer answer);
  bool isOpen() const { return static_cast<bool>(done_); }
  // Called by the app after each redraw.
  void redrawn();

  // Updates of the open dialog's own elements (by id); nothing happens when no dialog is open.
  void replace(std::string_view id, std::string_view markup);
  void patch(std::string_view id, const std::vector<HtmlPatch>& steps);
  void setText(std::string_view id, std::string_view text);
  void setValue(std::string_view id, std::string_view value);
  void scrollToTop(std::string_view id);

  // A text prompt with OK and Cancel; `done` gets the text, or nothing when cancelled.
  void askText(std::string_view title, std::string_view defaultText,
               std::function<void(std::optional<std::string>)> done);
  // A question with a confirming button and Cancel.
  void askConfirm(std::string_view title, std::string_view text, std::string_view confirmLabel,
                  std::function<void(bool)> done);
  // A password prompt (with a repetition for new passwords, at least 8 characters); `done` gets
  // the password, or the empty text when cancelled. An unacceptable entry keeps the dialog open
  // and shows why.
  void askPassword(std::string_view title, std::string_view hint, bool repeat, std::function<void(std::string)> done);

  void toast(std::string_view message);

 private:
  Host& host_;
  std::function<void(DialogAnswer)> done_;
  std::function<void()> redrawn_;
};

}  // namespace rw::ui
