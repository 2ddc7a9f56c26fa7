// The Problems pane: the problem spotter's findings, each a button that shows its object, and
// the findings kept for the badge.
#include <unordered_set>

#include "render/markup.h"
#include "ui/icons.h"
#include "ui/inspector.h"

namespace rw::ui {

namespace {

// Whether every element the changes since `then` touched lies in the document's settings.
bool onlySettingsChanged(const DocumentSession& session, const DocumentSession::Moment& then) {
  // A nullopt result means the changes cannot be told, which is treated as more than a settings
  // change.
  const std::optional<std::vector<const XmlElement*>> touched = session.touchedSince(then);
  if (!touched) return false;
  std::unordered_set<const XmlElement*> settings;
  // The Global subtree is gathered without recursion. If there is no Global element, the null
  // pointer is skipped, the set stays empty, and any touched element returns false.
  std::vector<const XmlElement*> pending{firstChild(session.document().root.get(), "Global")};
  while (!pending.empty()) {
    const XmlElement* e = pending.back();
    pending.pop_back();
    if (!e) continue;
    settings.insert(e);
    for (const XmlNode& kid : e->kids) pending.push_back(kid.element.get());
  }
  for (const XmlElement* e : *touched)
    if (!settings.count(e)) return false;
  return true;
}

}  // namespace

const FoundProblems& currentProblems(const DocumentSession& session, int today, bool listed,
                                     std::optional<FoundProblems>& kept) {
  const GenogramDocument& doc = session.document();
  const DocumentSession::Moment now = session.moment();
  // A kept result is reused only for the same document root and the same day.
  const bool sameDocument = kept && kept->moment.root == now.root && kept->today == today;
  // A settings-only change keeps the count but drops the list, so the list is found again if it is
  // shown.
  if (sameDocument && kept->moment.stamp != now.stamp && onlySettingsChanged(session, kept->moment)) {
    kept->moment = now;
    kept->list.reset();
  } else if (!sameDocument || kept->moment.stamp != now.stamp) {
    kept = FoundProblems{now, today, 0, std::nullopt};
    if (!listed) kept->count = countProblems(doc, today);
  }
  // The list is made lazily, the first time it is shown, and its size then replaces the count.
  if (listed && !kept->list) {
    kept->list = findProblems(doc, today);
    kept->count = kept->list->size();
  }
  return *kept;
}

std::string problemsMarkup(const std::vector<Problem>& problems) {
  std::string markup;
  // An empty list is shown as a single hint instead of a list.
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
