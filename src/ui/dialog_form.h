// The pieces the program's form dialogs are written with: rows of a label and its fields, text
// fields whose value the answer carries under their name, and list fields. Texts are escaped by
// the writer.
#pragma once

#include <span>
#include <string_view>

#include "ui/html_writer.h"
#include "ui/panel_writer.h"

namespace rw::ui {

// Opens a row of the form: the label, tied to the field of that id, and the box that holds the
// row's fields; the caller writes the fields and closes the box.
inline void beginFormRow(HtmlWriter& w, std::string_view fieldId, std::string_view label) {
  w.open("label").attr("class", "form-label").attr("for", fieldId).text(label).close();
  w.open("div").attr("class", "form-fields");
}

// A one-line text field; Enter in it presses the dialog's primary button. `accessibleName` names a
// field that has no label of its own.
inline void formTextField(HtmlWriter& w, std::string_view id, std::string_view name, std::string_view value,
                          std::string_view placeholder, std::string_view accessibleName = {}) {
  w.single("input").attr("class", "field").attr("type", "text");
  if (!id.empty()) w.attr("id", id);
  w.attr("name", name).attr("value", value).attr("data-enter", "1");
  if (!placeholder.empty()) w.attr("placeholder", placeholder);
  if (!accessibleName.empty()) w.attr("aria-label", accessibleName);
}

// A list of choices with one selected.
inline void formListField(HtmlWriter& w, std::string_view id, std::string_view name, std::span<const Choice> choices,
                          std::string_view selected) {
  w.open("select").attr("class", "field").attr("id", id).attr("name", name);
  for (const Choice& choice : choices)
    w.open("option").attr("value", choice.value).flag("selected", choice.value == selected).text(choice.text).close();
  w.close();
}

}  // namespace rw::ui
