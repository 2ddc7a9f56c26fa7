// Writes the pieces the details panel is built from: a head (avatar, title, subtitle), titled
// sections, rows of two, text and list fields, check boxes, segmented choices, command buttons
// and hints. Every text is escaped on its way in, and every field is an element with a fixed id
// and a `label` tied to it, so its label is its accessible name. Fields carry `data-commit`: the
// page reports their value when the user has finished editing them (on change).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/command.h"

namespace rw::ui {

// One entry of a list field or a segmented choice: the value committed and the text shown.
struct Choice {
  std::string value;
  std::string text;
  std::string_view icon{};  // segmented choices only
};

enum class ButtonStyle { plain, primary, danger };

struct PanelButton {
  std::string command;  // a command id; a button whose command does not exist is disabled
  std::string_view label;
  std::string_view icon{};
  ButtonStyle style = ButtonStyle::plain;
  // Why the button cannot be pressed now; empty when it can.
  std::string_view disabledBecause{};
};

enum class TextKind { line, lines, number, colour };

// A key (or gesture) and what it does.
struct KeyMeaning {
  std::string_view key, meaning;
};

class PanelWriter {
 public:
  explicit PanelWriter(std::string& out) : out_(out) {}

  // The root of a pane whose fields edit the objects of `scope` (their keys, one per line); the
  // page sends the scope with each commit, so a commit reaches the objects it was shown for.
  void beginPane(std::string_view scope);
  void endPane();

  // The avatar shows the picture at `picture` (an image reference) when given, else the icon.
  void head(std::string_view icon, std::string_view title, std::string_view subtitle, std::string_view picture = {});

  void beginButtons();
  void button(const PanelButton& button);
  void endButtons();

  void beginSection(std::string_view title);
  void endSection();
  void beginRow();
  void endRow();

  // The fields. `name` makes the element id "f-" + name.
  void textField(std::string_view name, std::string_view label, std::string_view value, TextKind kind = TextKind::line);
  // A value the choices do not hold is offered as itself, after them, so the list never shows
  // another value than the document's.
  void listField(std::string_view name, std::string_view label, std::span<const Choice> choices, std::string_view value);
  // Commits "Y" when ticked and the empty text when not.
  void checkBox(std::string_view name, std::string_view label, bool checked);
  // One radio button per choice inside a labelled group; each has the id "f-" + name + "-" +
  // its value ("none" for the empty value).
  void segmented(std::string_view name, std::string_view legend, std::span<const Choice> choices,
                 std::string_view value);

  void hint(std::string_view text);
  // A list of keys and their meanings.
  void keyList(std::span<const KeyMeaning> entries);
  // A small box with a drawing (markup made by the program, a glyph), a name in bold and a text.
  void explanation(std::string_view drawing, std::string_view name, std::string_view text);
  std::string& out() { return out_; }

 private:
  void label(std::string_view id, std::string_view text);
  std::string& out_;
};

// "f-" + name: the element id of a field.
std::string fieldId(std::string_view name);
// A colour as a colour field holds it ("#rrggbb"): the stored value when it is six hexadecimal
// digits after "#", in lower case, else the fallback.
std::string colourFieldValue(std::string_view stored, std::string_view fallback);

}  // namespace rw::ui
