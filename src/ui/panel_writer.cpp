/*
 * Appends the details panel's markup to a string the caller owns. Each begin method opens an
 * element that only its matching end method closes, so the calls must be paired and nested in
 * order. Every field takes its id from fieldId and gets a label tied to that id by the private
 * label method. Buttons check their command with findCommand and disable themselves when it is
 * unknown.
 */
#include "ui/panel_writer.h"

#include <algorithm>

#include "model/values.h"
#include "render/markup.h"
#include "ui/command.h"
#include "ui/icons.h"

namespace rw::ui {

namespace {

constexpr std::string_view kFieldPrefix = "f-";

// Accepts both cases; colourFieldValue lower-cases the result afterwards.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view buttonClass(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::primary: return "btn primary";
    case ButtonStyle::danger: return "btn danger";
    case ButtonStyle::plain: break;
  }
  // Plain buttons, and any other value, fall through to the bare "btn" class.
  return "btn";
}

}  // namespace

std::string fieldId(std::string_view name) {
  std::string id(kFieldPrefix);
  id += name;
  return id;
}

std::string colourFieldValue(std::string_view stored, std::string_view fallback) {
  // For example, "#A1B2C3" gives "#a1b2c3", while "#abc" (four characters) gives the fallback in
  // lower case. The fallback itself is not checked. An HTML colour input takes only the "#rrggbb"
  // form.
  if (stored.size() == 7 && stored[0] == '#' && std::all_of(stored.begin() + 1, stored.end(), isHexDigit))
    return asciiLower(stored);
  return asciiLower(fallback);
}

void PanelWriter::beginPane(std::string_view scope) {
  // The div stays open; endPane appends its closing tag.
  MarkupWriter(out_).open("div").raw("class", "insp").text("data-for", scope).content();
}

void PanelWriter::endPane() { out_ += "</div>"; }

void PanelWriter::head(std::string_view icon, std::string_view title, std::string_view subtitle,
                       std::string_view picture) {
  out_ += "<div class=\"head\"><div class=\"avatar\">";
  // A picture takes the place of the icon; its alt text is empty.
  if (!picture.empty()) MarkupWriter(out_).open("img").raw("alt", "").text("src", picture).end();
  else appendIcon(out_, icon, 26);
  out_ += "</div><div class=\"head-text\"><div class=\"head-title\">";
  appendEscaped(out_, title);
  out_ += "</div><div class=\"head-sub\">";
  appendEscaped(out_, subtitle);
  out_ += "</div></div></div>";
}

void PanelWriter::beginButtons() { out_ += "<div class=\"actions\">"; }
void PanelWriter::endButtons() { out_ += "</div>"; }

void PanelWriter::button(const PanelButton& b) {
  const bool known = static_cast<bool>(findCommand(b.command));
  // An unknown command always gives kNotAvailableYet, whatever disabledBecause says. A known
  // command with an empty reason leaves the button enabled.
  const std::string_view why = known ? b.disabledBecause : kNotAvailableYet;
  MarkupWriter w(out_);
  w.open("button").raw("type", "button").raw("class", buttonClass(b.style)).text("data-cmd", b.command);
  // The reason is shown as the disabled button's tooltip.
  if (!why.empty()) w.raw("disabled", "").text("title", why);
  w.content();
  appendIcon(out_, b.icon, 16);
  appendEscaped(out_, b.label);
  w.close("button");
}

void PanelWriter::beginSection(std::string_view title) {
  out_ += "<section class=\"sec\"><h3>";
  appendEscaped(out_, title);
  out_ += "</h3>";
}

void PanelWriter::endSection() { out_ += "</section>"; }
void PanelWriter::beginRow() { out_ += "<div class=\"row2\">"; }
void PanelWriter::endRow() { out_ += "</div>"; }

void PanelWriter::label(std::string_view id, std::string_view text) {
  MarkupWriter(out_).open("label").text("for", id).content();
  appendEscaped(out_, text);
  out_ += "</label>";
}

void PanelWriter::textField(std::string_view name, std::string_view labelText, std::string_view value, TextKind kind) {
  const std::string id = fieldId(name);
  out_ += "<div class=\"fld\">";
  label(id, labelText);
  MarkupWriter w(out_);
  if (kind == TextKind::lines) {
    // Several lines use a textarea, where the value is the element's body rather than an
    // attribute.
    w.open("textarea").text("id", id).raw("class", "field").raw("rows", "3").raw("data-commit", "1").content();
    appendEscaped(out_, value);
    w.close("textarea");
  } else {
    // Line gives "text" and colour gives "color", so a colour value should come from
    // colourFieldValue.
    const std::string_view type = kind == TextKind::number ? "number" : kind == TextKind::colour ? "color" : "text";
    w.open("input").text("id", id).raw("class", "field").raw("type", type);
    // Number fields allow only whole numbers from 1.
    if (kind == TextKind::number) w.raw("min", "1").raw("step", "1");
    w.text("value", value).raw("data-commit", "1").content();
  }
  out_ += "</div>";
}

void PanelWriter::listField(std::string_view name, std::string_view labelText, std::span<const Choice> choices,
                            std::string_view value) {
  const std::string id = fieldId(name);
  out_ += "<div class=\"fld\">";
  label(id, labelText);
  MarkupWriter w(out_);
  w.open("select").text("id", id).raw("class", "field").raw("data-commit", "1").content();
  // Marks only the first choice that matches the value as selected, even when several match.
  bool offered = false;
  auto option = [&](std::string_view optionValue, std::string_view text) {
    w.open("option").text("value", optionValue);
    if (optionValue == value && !offered) {
      w.raw("selected", "");
      offered = true;
    }
    w.content();
    appendEscaped(out_, text);
    w.close("option");
  };
  for (const Choice& choice : choices) option(choice.value, choice.text);
  // For example, value "X" with choices "A" and "B" gives three options, the added "X" selected
  // and shown as its own text.
  if (!offered) option(value, value);
  w.close("select");
  out_ += "</div>";
}

void PanelWriter::checkBox(std::string_view name, std::string_view labelText, bool checked) {
  const std::string id = fieldId(name);
  out_ += "<div class=\"fld check\">";
  MarkupWriter w(out_);
  w.open("input").text("id", id).raw("type", "checkbox").raw("value", "Y").raw("data-commit", "1");
  if (checked) w.raw("checked", "");
  w.content();
  // The label comes after the box, so the box sits on its left.
  label(id, labelText);
  out_ += "</div>";
}

void PanelWriter::segmented(std::string_view name, std::string_view legend, std::span<const Choice> choices,
                            std::string_view value) {
  const std::string group = fieldId(name);
  out_ += "<fieldset class=\"seg\"><legend>";
  appendEscaped(out_, legend);
  out_ += "</legend><div class=\"seg-options\">";
  for (const Choice& choice : choices) {
    // For example, name "sex" with values "M" and "" gives ids "f-sex-M" and "f-sex-none". All
    // radios share the group name, so only one can be picked.
    const std::string id = group + "-" + (choice.value.empty() ? std::string("none") : choice.value);
    MarkupWriter w(out_);
    w.open("input").text("id", id).raw("type", "radio").text("name", group).text("value", choice.value);
    w.raw("data-commit", "1");
    if (choice.value == value) w.raw("checked", "");
    w.content();
    w.open("label").text("for", id).content();
    appendIcon(out_, choice.icon, 14);
    appendEscaped(out_, choice.text);
    w.close("label");
  }
  out_ += "</div></fieldset>";
}

void PanelWriter::hint(std::string_view text) {
  out_ += "<p class=\"hint\">";
  appendEscaped(out_, text);
  out_ += "</p>";
}

void PanelWriter::explanation(std::string_view drawing, std::string_view name, std::string_view text) {
  out_ += "<div class=\"meaning\">";
  // The drawing goes in as it is, unlike the name and text, which are escaped.
  out_ += drawing;
  out_ += "<p><b>";
  appendEscaped(out_, name);
  out_ += "</b> ";
  appendEscaped(out_, text);
  out_ += "</p></div>";
}

void PanelWriter::keyList(std::span<const KeyMeaning> entries) {
  out_ += "<dl class=\"keys\">";
  for (const KeyMeaning& entry : entries) {
    out_ += "<dt><kbd>";
    appendEscaped(out_, entry.key);
    out_ += "</kbd></dt><dd>";
    appendEscaped(out_, entry.meaning);
    out_ += "</dd>";
  }
  out_ += "</dl>";
}

}  // namespace rw::ui
