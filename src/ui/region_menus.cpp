/*
 * Builds the menu bar as one markup string that the host gets in a single call, then labels the
 * All commands button; toolbars are left to their own view.
 */
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/main_menu.h"
#include "ui/regions.h"
#include "ui/toolbars.h"

namespace rw::ui {

std::string menuButtonId(std::size_t menu) { return "menuBtn-" + std::to_string(menu); }

void renderMenuBar(const App& app, Host& host) {
  std::string out;
  HtmlWriter w(out);
  const auto names = mainMenuNames();
  for (std::size_t menu = 0; menu < names.size(); ++menu) {
    w.open("button").attr("type", "button").attr("id", menuButtonId(menu)).attr("class", "menu-btn");
    // Each button starts collapsed, and the number in data-ui is the same index that menuButtonId
    // uses for the id.
    w.attr("data-ui", "menu:" + std::to_string(menu)).attr("aria-haspopup", "menu").attr("aria-expanded", "false");
    w.text(app.translateLabel(names[menu])).close();
  }
  host.setHtml("menubar", w.finish());
  const std::string all = app.translateLabel("All commands");
  host.setAttr("moreBtn", "title", all);
  host.setAttr("moreBtn", "aria-label", all);
}

void renderToolbars(const App& app, ToolbarView& toolbars, Host& host) { toolbars.refresh(app, host); }

}  // namespace rw::ui
