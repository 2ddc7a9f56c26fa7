// Page Layout: the paper, orientation, pages across and title that printing, the PDF and the
// page outlines on the canvas use.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/xml.h"
#include "ui/app.h"
#include "ui/dialog_form.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

namespace {

// Used both as the field's `max` and as the upper bound in pagesAcross, so the form and the
// parsing agree.
constexpr int kMostPagesWide = 10;

std::string bodyMarkup(const PageLayout& layout) {
  std::vector<Choice> papers;
  // Each paper's value and its shown text are the same name, which is what pageLayoutFromAnswer
  // looks up with findPaper.
  for (const PaperSize& paper : paperSizes) papers.push_back({std::string(paper.name), std::string(paper.name)});
  const Choice orientations[] = {{"landscape", "Landscape"}, {"portrait", "Portrait"}};

  std::string out;
  HtmlWriter w(out);
  w.open("div").attr("class", "form-rows");
  beginFormRow(w, "layoutPaper", "Paper");
  formListField(w, "layoutPaper", "paper", papers, layout.paper);
  w.close();
  beginFormRow(w, "layoutOrientation", "Orientation");
  formListField(w, "layoutOrientation", "orientation", orientations, layout.landscape ? "landscape" : "portrait");
  w.close();
  beginFormRow(w, "layoutPages", "Pages across");
  w.single("input").attr("class", "field narrow").attr("type", "number").attr("id", "layoutPages").attr("name", "pagesWide");
  w.attr("min", 1).attr("max", kMostPagesWide).attr("step", 1).attr("value", layout.pagesWide).attr("data-enter", "1");
  w.close();
  beginFormRow(w, "layoutTitle", "Print the title");
  w.single("input").attr("type", "checkbox").attr("id", "layoutTitle").attr("name", "title").attr("value", "Y");
  w.flag("checked", layout.title);
  w.close();
  w.close();
  w.open("p").attr("class", "hint")
      .text("1 page across prints the whole GenoMap on a single page. More pages across print it larger, over as many "
            "rows of pages as needed. View \xE2\x80\xBA Display Page Layout shows the page edges on the GenoMap.")
      .close();
  return w.finish();
}

// The entry rounded and held to 1 to 10; 1 when it is not a number.
int pagesAcross(std::string_view entry) {
  // The trimmed text must parse as a number in full. For example, " 2.6 " gives 3, "12" gives 10,
  // "0" gives 1, and "3x", "" and "inf" give 1.
  const std::string text(trimWhiteSpace(entry));
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number)) return 1;
  return static_cast<int>(std::clamp(std::round(number), 1.0, static_cast<double>(kMostPagesWide)));
}

}  // namespace

PageLayout pageLayoutFromAnswer(const DialogAnswer& answer, const PageLayout& current) {
  PageLayout layout = current;
  // A paper name that findPaper does not know leaves the current paper in place.
  if (findPaper(answer.field("paper"))) layout.paper = answer.field("paper");
  // Any answer other than "portrait", a missing one included, means landscape.
  layout.landscape = answer.field("orientation") != "portrait";
  layout.pagesWide = pagesAcross(answer.field("pagesWide"));
  // The check box's value is "Y", so the title is on only when that value was sent.
  layout.title = answer.field("title") == "Y";
  return layout;
}

void openPageLayout(App& app) {
  Dialog dialog{"Page Layout", bodyMarkup(app.preferences().layout), {{"OK", "ok"}, {"Cancel", "cancel"}}, false};
  app.dialogs().show(std::move(dialog), [&app](const DialogAnswer& answer) {
    // The dialog is closed for every answer; only "ok" changes the layout. It is saved before the
    // redraw, which shows the new page outlines.
    app.dialogs().close();
    if (answer.value != "ok") return;
    app.preferences().layout = pageLayoutFromAnswer(answer, app.preferences().layout);
    app.savePrefs();
    app.redraw();
  });
}

}  // namespace rw::ui
