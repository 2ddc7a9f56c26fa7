// The ink bar over the canvas while the ink tool is on: Move or edit, Convert, the four colour
// swatches of the pen, the eraser, clearing every drawing of the GenoMap, and Done.
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/regions.h"

namespace rw::ui {

namespace {

// Used for the tool-mode buttons, whose pressed state reports whether their tool is the current
// one.
void toolButton(HtmlWriter& w, std::string_view id, std::string_view command, std::string_view title,
                std::string_view label, bool on) {
  w.open("button").attr("type", "button").attr("id", id).attr("class", on ? "btn on" : "btn").attr("data-cmd", command)
      .attr("title", title).attr("aria-pressed", on ? "true" : "false").text(label).close();
}

}  // namespace

void renderInkBar(const App& app, Host& host) {
  const InkToolState& ink = app.ink();
  // When the tool is off, only the hidden attribute is set; the previous markup is left in place
  // but not shown.
  if (!ink.on()) {
    host.setAttr("inkBar", "hidden", "");
    return;
  }
  std::string markup;
  HtmlWriter w(markup);
  toolButton(w, "inkMove", "inkTool:move", "Select, move or edit drawings and symbols", "Move or edit",
             ink.is(InkTool::move));
  // Convert stays disabled unless the selection holds nothing but ink.
  w.open("button").attr("type", "button").attr("id", "inkConvert").attr("class", "btn").attr("data-cmd", "convertInk")
      .attr("title", "Choose what the selected drawing becomes").flag("disabled", !onlyInkSelected(app))
      .text("Convert\xE2\x80\xA6").close();
  for (const InkSwatch& swatch : kInkSwatches) {
    // A swatch shows as pressed only while the pen is the current tool and its colour matches.
    // With Move or Eraser chosen, no swatch is pressed.
    const bool on = ink.is(InkTool::pen) && ink.colour == swatch.colour;
    // The swatch's own colour string becomes its background, so the button shows the colour it
    // selects.
    w.open("button").attr("type", "button").attr("class", on ? "swatch on" : "swatch")
        .attr("data-cmd", "inkColor:" + std::string(swatch.colour)).attr("title", swatch.name)
        .attr("aria-label", swatch.name).attr("aria-pressed", on ? "true" : "false")
        .attr("style", "background:" + std::string(swatch.colour)).close();
  }
  toolButton(w, "inkErase", "inkTool:erase", "Eraser: drag across strokes to remove them", "Eraser",
             ink.is(InkTool::erase));
  w.open("button").attr("type", "button").attr("id", "inkClear").attr("class", "btn").attr("data-cmd", "inkClear")
      .attr("title", "Clear all drawings on this GenoMap").text("Clear").close();
  // Done sends the same `ink` command that turned the tool on.
  w.open("button").attr("type", "button").attr("class", "btn primary").attr("data-cmd", "ink").text("Done").close();
  // The markup is replaced before the bar is unhidden, so the bar never shows stale buttons.
  host.setHtml("inkBar", w.finish());
  host.removeAttr("inkBar", "hidden");
}

}  // namespace rw::ui
