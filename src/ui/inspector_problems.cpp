// The Problems pane: the problem spotter's findings, each a button that shows its object, and
// the findings kept for the badge.
#include "render/markup.h"
#include "ui/icons.h"
#include "ui/inspector.h"

namespace rw::ui {

const FoundProblems& currentProblems(const GenogramDocument& doc, int today, bool listed,
                                     std::optional<FoundProblems>& kept) {
  const std::uint64_t changes = doc.root ? treeChanges(*doc.root) : 0;
  if (!kept || kept->root != doc.root.get() || kept->changes != changes || kept->today != today) {
    kept = FoundProblems{doc.root.get(), changes, today, 0, std::nullopt};
    if (!listed) kept->count = countProblems(doc, today);
  }
  if (listed && !kept->list) {
    kept->list = findProblems(doc, today);
    kept->count = kept->list->size();
  }
  return *kept;
}

std::string problemsMarkup(const std::vector<Problem>& problems) {
  std::string markup;
  if (problems.empty()) {
    PanelWriter(markup).hint(
        "No problems found. Problem Spotter checks dates, ages, links and layout the way GenoPro does.");
    return markup;
  }
  MarkupWriter w(markup);
  markup += "<ul class=\"problem-list\">";
  for (const Problem& problem : problems) {
    markup += "<li>";
    w.open("button").raw("type", "button").raw("class", "problem").text("data-cmd", "showObject:" + problem.id).content();
    appendIcon(markup, "alert", 16);
    markup += "<span class=\"problem-text\"><span class=\"problem-message\">";
    appendEscaped(markup, problem.message);
    markup += "</span><span class=\"problem-where\">";
    markup += categoryName(problem.category);
    markup += " \xC2\xB7 ";
    appendEscaped(markup, problem.id);
    markup += "</span></span>";
    w.close("button");
    markup += "</li>";
  }
  markup += "</ul>";
  return markup;
}

}  // namespace rw::ui
