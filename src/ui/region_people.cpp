/*
 * Lists the navigator's people as buttons. renderPeople takes the current people order, filters it
 * by the search text with listedPeople and hands the row markup to the navigator's row view. The
 * count shows the whole order, not just the rows listed.
 */
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/person_summary.h"
#include "ui/regions.h"

namespace rw::ui {

std::string peopleRowsMarkup(const App& app, const std::vector<const PeopleOrder::Entry*>& listed) {
  const GenogramDocument& doc = app.document();
  const ObjectKeys keys(doc);
  std::string out;
  // Reserves about 420 bytes per row, so a long list is not regrown while it is written.
  out.reserve(listed.size() * 420);
  HtmlWriter w(out);
  for (const PeopleOrder::Entry* entry : listed) {
    const std::string key = keys.key(entry->person);
    const bool selected = app.selection().contains(key);
    w.open("li").attr("data-id", key);
    w.open("button").attr("type", "button").attr("class", selected ? "person on" : "person")
        .attr("data-cmd", "showPerson:" + key);
    // The icon goes into the writer's output between the button's opening tag and its name.
    appendIcon(w.finish(), genderIcon(doc.gender(entry->person)), 16);
    if (entry->name.empty()) w.open("span").attr("class", "name unnamed").text("Unnamed").close();
    else w.open("span").attr("class", "name").text(entry->name).close();
    if (std::string dates = lifeDates(entry->person); !dates.empty())
      w.open("small").attr("class", "dates").text(dates).close();
    w.close().close();
  }
  w.finish();
  return out;
}

void renderPeople(const App& app, NavigatorState& state, Host& host) {
  const PeopleOrder& order = currentPeopleOrder(app, state);
  host.setText("peopleCount", std::to_string(order.entries.size()));
  state.rows.show(peopleRowsMarkup(app, listedPeople(order, app.display().searchText)), host);
}

}  // namespace rw::ui
