// Translate Menus: the user's own wording for the labels of the menus and toolbars. The dialog
// works on a copy of the translations; Save installs the copy, Reset to English an empty map.
#include <cstdlib>
#include <memory>

#include "model/values.h"
#include "model/xml.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/html_writer.h"
#include "ui/main_menu.h"
#include "ui/program_dialogs.h"
#include "ui/table_grid.h"

namespace rw::ui {

namespace {

// Whether the label contains the filter, ignoring case.
bool matches(std::string_view label, const std::string& loweredFilter) {
  return loweredFilter.empty() || lowerCase(label).find(loweredFilter) != std::string::npos;
}

// The labels are hundreds of rows of fields, of which only a window is in the page (as in Table
// Layout: rows of one height, spacers for the rest), so the dialog opens at once however many
// labels the menus hold.
class TranslateDialog : public std::enable_shared_from_this<TranslateDialog> {
 public:
  explicit TranslateDialog(App& app)
      : app_(app), labels_(labelsToTranslate(app)), copy_(app.preferences().translations) {
    filterRows();
  }

  void open() {
    Dialog dialog{"Translate Menus",
                  bodyMarkup(),
                  {{"Save", "save"}, {"Reset to English", "reset"}, {"Cancel", "cancel"}},
                  true};
    app_.dialogs().show(std::move(dialog), [self = shared_from_this()](const DialogAnswer& answer) {
      self->onAnswer(answer);
    });
  }

 private:
  void onAnswer(const DialogAnswer& answer) {
    const std::string& value = answer.value;
    if (value == "filter") {
      filter_ = lowerCase(answer.field("value"));
      filterRows();
      app_.dialogs().replace("translateRows", rowsMarkup());
      app_.host().scrollToTop("translateScroll");
      return;
    }
    if (value == "scroll") {
      const GridWindow next = windowFor(window_, shown_.size(), std::strtod(answer.field("top").c_str(), nullptr),
                                        std::strtod(answer.field("height").c_str(), nullptr));
      if (next == window_) return;
      window_ = next;
      // The fields keep their ids, so the one being typed in keeps the focus and its caret.
      app_.dialogs().replace("translateRows", rowsMarkup());
      return;
    }
    if (value.rfind("typed:", 0) == 0) {
      const std::size_t index = std::strtoul(value.c_str() + 6, nullptr, 10);
      if (index < labels_.size()) typed(labels_[index], answer.field("value"));
      return;
    }
    app_.dialogs().close();
    if (value == "save") installTranslations(app_, std::move(copy_));
    else if (value == "reset") installTranslations(app_, {});
  }

  void filterRows() {
    shown_.clear();
    for (std::size_t i = 0; i < labels_.size(); ++i)
      if (matches(labels_[i], filter_)) shown_.push_back(i);
    window_ = firstWindow(shown_.size());
  }

  // A text that is not blank is the label's translation as typed; a blank one removes it.
  void typed(const std::string& label, const std::string& text) {
    if (trimWhiteSpace(text).empty()) copy_.erase(label);
    else copy_[label] = text;
  }

  std::string rowsMarkup() const {
    std::string out;
    HtmlWriter w(out);
    writeGridSpacer(w, 2, window_.first);
    for (std::size_t position = window_.first; position < window_.last; ++position) {
      const std::size_t index = shown_[position];
      const std::string& label = labels_[index];
      auto it = copy_.find(label);
      w.open("tr").element("td", label).open("td");
      w.single("input").attr("class", "cell").attr("type", "text").attr("id", "translate-" + std::to_string(index));
      w.attr("placeholder", label).attr("aria-label", label);
      w.attr("value", it == copy_.end() ? std::string_view() : std::string_view(it->second));
      w.attr("data-dialog-input", "typed:" + std::to_string(index));
      w.close().close();
    }
    writeGridSpacer(w, 2, shown_.size() - window_.last);
    return w.finish();
  }

  std::string bodyMarkup() const {
    std::string out;
    HtmlWriter w(out);
    w.open("div").attr("class", "table-layout");
    w.open("div").attr("class", "table-bar");
    w.single("input").attr("class", "field filter").attr("type", "search").attr("id", "translateFilter");
    w.attr("placeholder", "Filter\xE2\x80\xA6").attr("aria-label", "Filter").attr("spellcheck", "false");
    w.attr("data-dialog-input", "filter");
    w.close();
    w.open("div").attr("class", "table-grid");
    w.open("div").attr("class", "table-scroll").attr("id", "translateScroll").attr("data-dialog-scroll", "scroll");
    w.open("table").attr("class", "grid translate");
    w.open("thead").open("tr").element("th", "English").element("th", "Your translation").close().close();
    w.open("tbody").attr("id", "translateRows");
    w.finish() += rowsMarkup();
    w.close().close().close().close().close();
    return w.finish();
  }

  App& app_;
  std::vector<std::string> labels_;
  std::map<std::string, std::string> copy_;
  std::string filter_;               // lower case
  std::vector<std::size_t> shown_;   // indices of the labels that pass the filter
  GridWindow window_;                // the part of shown_ in the page
};

}  // namespace

std::vector<std::string> labelsToTranslate(const App& app) {
  // The labels seen so far, every menu and toolbar label, and every command's label.
  std::set<std::string> unique;
  for (std::string& label : allMenuLabels(app)) unique.insert(std::move(label));
  for (const Command* command : allCommands())
    if (!command->label.empty()) unique.emplace(command->label);
  unique.erase(std::string());
  std::vector<std::string> labels(unique.begin(), unique.end());
  const std::vector<int> ranks = compareTextRanks(labels);
  std::vector<std::size_t> order(labels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(labels.size());
  for (std::size_t i : order) sorted.push_back(std::move(labels[i]));
  return sorted;
}

void installTranslations(App& app, std::map<std::string, std::string> translations) {
  app.preferences().translations = std::move(translations);
  app.savePrefs();
  app.rebuildMenusAndToolbars();
  app.redraw();
}

void openTranslateMenus(App& app) { std::make_shared<TranslateDialog>(app)->open(); }

}  // namespace rw::ui
