// Phrase Editor: the wording of the report's headings and notes, one field per phrase.
#include "render/html_report.h"
#include "ui/app.h"
#include "ui/dialog_form.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

namespace {

std::string fieldName(std::string_view key) { return "phrase-" + std::string(key); }

std::string bodyMarkup(const UserPhrases& stored) {
  std::string out;
  HtmlWriter w(out);
  w.open("p").attr("class", "hint").text("Wording used by Tools \xE2\x80\xBA Generate Report.").close();
  w.open("div").attr("class", "form-rows");
  for (const ReportPhrase& phrase : reportPhrases()) {
    const std::string name = fieldName(phrase.key);
    beginFormRow(w, name, phrase.key);
    // The wording the report uses now: the stored phrase, or the default when none is stored.
    formTextField(w, name, name, reportPhrase(phrase.key, stored), {});
    w.close();
  }
  w.close();
  return w.finish();
}

}  // namespace

void openPhraseEditor(App& app) {
  Dialog dialog{"Phrase Editor",
                bodyMarkup(app.preferences().phrases),
                {{"Save", "save"}, {"Defaults", "defaults"}, {"Cancel", "cancel"}},
                false};
  app.dialogs().show(std::move(dialog), [&app](const DialogAnswer& answer) {
    app.dialogs().close();
    if (answer.value != "save" && answer.value != "defaults") return;
    UserPhrases phrases;
    if (answer.value == "save")
      for (const ReportPhrase& phrase : reportPhrases()) phrases[std::string(phrase.key)] = answer.field(fieldName(phrase.key));
    app.preferences().phrases = std::move(phrases);
    app.savePrefs();
  });
}

}  // namespace rw::ui
