// Family Wizard: two partners, their relation, sons and daughters, created as one change.
#include <algorithm>

#include "model/xml.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/dialog_form.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

namespace {

// Builds the dialog body; every beginFormRow is matched by a w.close(), and the last close ends
// the "form-rows" div. The field names given here (fatherFirst, sons, relation and so on) are the
// keys that familyPlanFromAnswer reads, so renaming one side alone makes that answer come back
// empty. The second field in each row has no id of its own and carries its own accessible label
// instead.
std::string bodyMarkup() {
  std::string out;
  HtmlWriter w(out);
  w.open("div").attr("class", "form-rows");
  beginFormRow(w, "wizFatherFirst", "Father / partner");
  formTextField(w, "wizFatherFirst", "fatherFirst", "", "First name");
  formTextField(w, "", "fatherLast", "", "Last name", "Father / partner: last name");
  w.close();
  beginFormRow(w, "wizMotherFirst", "Mother / partner");
  formTextField(w, "wizMotherFirst", "motherFirst", "", "First name");
  formTextField(w, "", "motherLast", "", "Last name", "Mother / partner: last name");
  w.close();
  std::vector<Choice> relations;
  // Each choice keeps the relation name as its value and shows it with the camel case split into
  // words; the first relation is preselected.
  for (std::string_view relation : relationNames())
    relations.push_back({std::string(relation), splitCamelCase(relation, false)});
  beginFormRow(w, "wizRelation", "Relation");
  formListField(w, "wizRelation", "relation", relations, relationNames().front());
  w.close();
  beginFormRow(w, "wizSons", "Sons");
  formTextField(w, "wizSons", "sons", "", "e.g. Tom, Bill  (or a number)");
  w.close();
  beginFormRow(w, "wizDaughters", "Daughters");
  formTextField(w, "wizDaughters", "daughters", "", "e.g. Ann  (or a number)");
  w.close();
  w.close();
  w.open("p").attr("class", "hint")
      .text("Leave names empty for unnamed people. The new family is placed and arranged automatically.")
      .close();
  return w.finish();
}

std::string trimmed(const DialogAnswer& answer, const std::string& name) {
  return std::string(trimWhiteSpace(answer.field(name)));
}

}  // namespace

// Names are trimmed, and an empty mother's last name takes the father's. A relation that is not in
// relationNames() falls back to the first one, the same default the form shows. The sons and
// daughters fields go to childrenFromText untrimmed.
FamilyPlan familyPlanFromAnswer(const DialogAnswer& answer) {
  FamilyPlan plan;
  plan.fatherFirst = trimmed(answer, "fatherFirst");
  plan.fatherLast = trimmed(answer, "fatherLast");
  plan.motherFirst = trimmed(answer, "motherFirst");
  plan.motherLast = trimmed(answer, "motherLast");
  if (plan.motherLast.empty()) plan.motherLast = plan.fatherLast;
  const std::string& relation = answer.field("relation");
  const auto names = relationNames();
  plan.relation = std::find(names.begin(), names.end(), relation) != names.end() ? relation : std::string(names.front());
  plan.sons = childrenFromText(answer.field("sons"));
  plan.daughters = childrenFromText(answer.field("daughters"));
  return plan;
}

void openFamilyWizard(App& app) {
  Dialog dialog{"Family Wizard", bodyMarkup(), {{"Create family", "create"}, {"Cancel", "cancel"}}, false};
  // The dialog is closed for every button, and only "create" goes on. The callback holds App by
  // reference, so the app must outlive the open dialog.
  app.dialogs().show(std::move(dialog), [&app](const DialogAnswer& answer) {
    app.dialogs().close();
    if (answer.value != "create") return;
    const FamilyPlan plan = familyPlanFromAnswer(answer);
    // The family is created inside app.change as one edit, and the selection becomes whatever
    // createPlannedFamily returns, placed around the view centre on the active map.
    app.change([&] {
      GenogramDocument& doc = app.editableDocument();
      app.selection().replace(createPlannedFamily(doc, plan, app.viewCentre(), doc.activeMap()));
    });
  });
}

}  // namespace rw::ui
