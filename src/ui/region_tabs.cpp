/*
 * Builds the GenoMap tab strip as one markup string. Each tab carries the map's name as its id and
 * in its show, rename and context-menu commands, along with its people count. The strip ends with
 * the add button, and renderMapTabs hands the result to the navigator's tab view.
 */
#include "edit/genomaps.h"
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/regions.h"

namespace rw::ui {

std::string mapTabsMarkup(const GenogramDocument& doc) {
  const std::vector<std::string> names = mapNames(doc);
  // people runs in step with names, so people[i] is the count for names[i].
  const std::vector<int> people = peoplePerMap(doc, names);
  const std::string active = doc.activeMap();
  std::string out;
  HtmlWriter w(out);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // A tab is marked when its name equals the active map's name.
    const bool on = name == active;
    w.open("button").attr("type", "button").attr("class", on ? "maptab on" : "maptab").attr("role", "tab")
        .attr("aria-selected", on ? "true" : "false").attr("data-id", name).attr("data-cmd", "showMap:" + name)
        .attr("data-dblcmd", "renameMap:" + name).attr("data-context-cmd", "mapMenu:" + name)
        .attr("title", "Double-click to rename \xC2\xB7 right-click for more");
    w.open("span").attr("class", "maptab-name").text(name).close();
    w.open("small").attr("class", "count").text(std::to_string(people[i])).close();
    w.close();
  }
  w.open("button").attr("type", "button").attr("class", "iconbtn maptab-add").attr("data-cmd", "newMap")
      .attr("title", "Insert GenoMap").attr("aria-label", "Insert GenoMap");
  appendIcon(w.finish(), "plus", 14);
  w.close();
  w.finish();
  return out;
}

void renderMapTabs(const App& app, NavigatorState& state, Host& host) { state.tabs.show(mapTabsMarkup(app.document()), host); }

}  // namespace rw::ui
