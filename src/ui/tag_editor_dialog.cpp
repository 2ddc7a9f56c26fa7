// Tag Editor: the definitions of the people's custom fields. The dialog works on a copy; Save
// replaces the stored definitions in one change (values kept on people are left alone).
#include <memory>

#include "model/custom_fields.h"
#include "model/values.h"
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/tool_dialogs.h"

namespace rw::ui {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A letter or underscore, then letters, digits or underscores: a name that can be an element's.
bool validFieldName(std::string_view name) {
  // The first character is tested on its own because it may not be a digit: "_2x" and "a2" pass,
  // "2a" and "my field" fail; the loop then checks every character, the first included.
  if (name.empty() || !(isAsciiLetter(name[0]) || name[0] == '_')) return false;
  for (char c : name)
    if (!(isAsciiLetter(c) || isDigit(c) || c == '_')) return false;
  return true;
}

// Holds the dialog's working copy of the people's custom fields in rows_, read from the document
// when it is built. The dialog's callback keeps a shared pointer to it, so it must be owned by a
// shared_ptr (as openTagEditor does) for shared_from_this to work, and it stays alive while that
// callback is kept.
class TagEditor : public std::enable_shared_from_this<TagEditor> {
 public:
  explicit TagEditor(App& app) : app_(app), rows_(customFields(app.document())) {}

  // The Save and Cancel buttons answer with "save" and "cancel", which onAnswer tells apart.
  void open() {
    app_.dialogs().show(Dialog{"Tag Editor", bodyMarkup(), {{"Save", "save"}, {"Cancel", "cancel"}}, true},
                        [self = shared_from_this()](const DialogAnswer& answer) { self->onAnswer(answer); });
  }

 private:
  void onAnswer(const DialogAnswer& answer) {
    const std::string& value = answer.value;
    // An empty answer is treated like Cancel: the dialog closes and nothing is stored.
    if (value.empty() || value == "cancel") {
      app_.dialogs().close();
      return;
    }
    // rfind with position 0 is a prefix test; "trim:3" passes "3", the row whose name is being
    // typed, and the rows are not read back for it.
    if (value.rfind("trim:", 0) == 0) {
      trimAsTyped(value.substr(5), answer.field("value"));
      return;
    }
    // Every other answer reads the page's values first, so that add and remove redraw what was
    // typed rather than the values held before.
    readRows(answer);
    if (value == "add") {
      rows_.push_back({});
      app_.dialogs().replace("tagRows", rowsMarkup());
    } else if (value.rfind("remove:", 0) == 0) {
      // "remove:2" erases the third row; an index at or past the end erases nothing, and the rows
      // are redrawn either way, which renumbers their names and ids from 0.
      const std::size_t row = std::strtoul(value.c_str() + 7, nullptr, 10);
      if (row < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
      app_.dialogs().replace("tagRows", rowsMarkup());
    } else if (value == "save") {
      save();
    }
  }

  // The rows as the page holds them now (names trimmed).
  void readRows(const DialogAnswer& answer) {
    // The page's fields are named "name-N", "display-N" and "description-N" with N the row's
    // position, as rowsMarkup writes them, so rows_ must still have the size it had when they were
    // drawn; only the name is trimmed.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::string n = std::to_string(i);
      rows_[i] = {std::string(trimWhiteSpace(answer.field("name-" + n))), answer.field("display-" + n),
                  answer.field("description-" + n)};
    }
  }

  // Writes back only when trimming changed something: typing "ab " sets the field to "ab", while
  // "ab" leaves it untouched.
  void trimAsTyped(const std::string& row, const std::string& typed) {
    const std::string_view trimmed = trimWhiteSpace(typed);
    if (trimmed.size() != typed.size()) app_.dialogs().setValue("tagName-" + row, trimmed);
  }

  // Rows with an empty name are dropped. Invalid names are gathered, comma-separated, as in "my
  // field, 1x"; then nothing is saved and the dialog stays open with the message in modalError.
  // Otherwise the dialog closes, and a change is made only when the list differs from the
  // document's, so an unchanged Save makes no change.
  void save() {
    std::vector<CustomField> fields;
    std::string offending;
    for (const CustomField& row : rows_) {
      if (row.name.empty()) continue;
      if (!validFieldName(row.name)) offending += (offending.empty() ? "" : ", ") + row.name;
      fields.push_back(row);
    }
    if (!offending.empty()) {
      app_.dialogs().setText("modalError", "Field names may only contain letters, digits and _ : " + offending);
      return;
    }
    app_.dialogs().close();
    if (fields == customFields(app_.document())) return;
    app_.change([&] { setCustomFields(app_.editableDocument(), fields); });
  }

  // The name field's id "tagName-N" is what trimAsTyped sets, and its data-dialog-input "trim:N"
  // sends the value as it is typed.
  std::string rowsMarkup() const {
    std::string out;
    HtmlWriter w(out);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::string n = std::to_string(i);
      w.open("div").attr("class", "tag-row");
      w.single("input").attr("class", "field").attr("name", "name-" + n).attr("id", "tagName-" + n);
      w.attr("placeholder", "Name (letters, digits, _)").attr("spellcheck", "false");
      w.attr("data-dialog-input", "trim:" + n).attr("value", rows_[i].name);
      w.single("input").attr("class", "field").attr("name", "display-" + n).attr("placeholder", "Label shown");
      w.attr("value", rows_[i].display);
      w.single("input").attr("class", "field").attr("name", "description-" + n).attr("placeholder", "Description");
      w.attr("value", rows_[i].description);
      w.open("button").attr("class", "btn").attr("data-dialog", "remove:" + n).text("Remove").close();
      w.close();
    }
    return w.finish();
  }

  // The "tagRows" box is what add and remove replace as a whole; the empty "modalError" paragraph
  // is where save puts its message.
  std::string bodyMarkup() const {
    std::string out;
    HtmlWriter w(out);
    w.element("p", "Custom fields appear in every person's properties and in Table Layout. They are saved in the "
                   "document the way GenoPro saves custom tags.");
    w.open("div").attr("id", "tagRows").attr("class", "tag-rows");
    // Appends the rows' markup to what the writer has written so far, inside the open div.
    w.finish() += rowsMarkup();
    w.close();
    w.open("button").attr("class", "btn").attr("data-dialog", "add").text("+ Add custom field").close();
    w.open("p").attr("id", "modalError").attr("class", "error").attr("role", "alert").close();
    return w.finish();
  }

  App& app_;
  std::vector<CustomField> rows_;
};

}  // namespace

// Created through make_shared because open calls shared_from_this.
void openTagEditor(App& app) { std::make_shared<TagEditor>(app)->open(); }

}  // namespace rw::ui
