// The modal dialog service and its three small dialogs.
#include "ui_fixture.h"

namespace rw::ui {
namespace {

using testing::AppTest;

// This builds the answer the page would send: the clicked button's value and the dialog's field
// values.
DialogAnswer answer(std::string value, std::map<std::string, std::string> fields = {}) {
  return DialogAnswer{std::move(value), std::move(fields)};
}

// Each step submits a button with its fields. A step with an error keeps the dialog open, shows
// the message and does not call back. Cases with an answer check the callback's value and that the
// dialog is closed.
TEST_F(AppTest, PasswordRulesAndMessages) {
  struct Step {
    const char* button;
    const char* password;
    const char* repeat;
    const char* error;  // nullptr: the dialog answers
  };
  struct Case {
    const char* name;
    bool repeat;
    std::vector<Step> steps;
    const char* want;  // the answer
  } cases[] = {
      {"7 characters with repetition", true,
       {{"ok", "abcdefg", "abcdefg", "Use at least 8 characters."}, {"ok", "abcdefgh", "abcdefgh", nullptr}}, "abcdefgh"},
      {"mismatch first, whatever the length", true,
       {{"ok", "ab", "cd", "The passwords don't match."}, {"ok", "abcdefgh1", "abcdefgh2", "The passwords don't match."},
        {"cancel", "", "", nullptr}},
       ""},
      {"single character without repetition", false, {{"ok", "x", "", nullptr}}, "x"},
      {"empty field", false, {{"ok", "", "", "Enter the password."}, {"", "", "", nullptr}}, ""},
      {"empty pair with repetition", true, {{"ok", "", "", "Use at least 8 characters."}}, nullptr},
      {"8 characters of two bytes each", true, {{"ok", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", nullptr}},
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) {
    App& a = boot();
    std::optional<std::string> got;
    // The callback stores the password only when the dialog answers, so got stays empty while
    // errors keep it open.
    a.dialogs().askPassword("Backup", "Choose a password.", c.repeat, [&got](std::string pw) { got = pw; });
    EXPECT_NE(host.html["modalRoot"].find("placeholder=\"Password\""), std::string::npos);
    // The repeat field is in the markup only when repetition is asked for.
    EXPECT_EQ(host.html["modalRoot"].find("Repeat password") != std::string::npos, c.repeat) << c.name;
    for (const auto& step : c.steps) {
      std::map<std::string, std::string> fields{{"password", step.password}};
      if (c.repeat) fields["repeat"] = step.repeat;
      a.onDialog(answer(step.button, fields));
      if (step.error) {
        EXPECT_EQ(host.text["modalError"], step.error) << c.name;
        EXPECT_TRUE(a.dialogOpen()) << c.name;
        EXPECT_FALSE(got.has_value()) << c.name;
      }
    }
    if (c.want) {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(*got, c.want) << c.name;
      EXPECT_FALSE(a.dialogOpen()) << c.name;
      EXPECT_TRUE(host.hasAttr("modalRoot", "hidden")) << c.name;
    }
  }
}

// OK returns the text with its blanks kept, and an empty text still counts as an answer. Cancel
// and the empty value return nullopt.
TEST_F(AppTest, AskTextKeepsBlanksAndTellsEmptyFromCancel) {
  struct Case { const char* button; std::map<std::string, std::string> fields; std::optional<std::string> want; } cases[] = {
      {"ok", {{"text", "  Paternal side "}}, std::string("  Paternal side ")},
      {"ok", {{"text", ""}}, std::string("")},
      {"cancel", {{"text", "typed"}}, std::nullopt},
      {"", {{"text", "typed"}}, std::nullopt},  // close button, Escape or backdrop
  };
  for (const auto& c : cases) {
    App& a = boot();
    // This is an optional of an optional, to tell "never called" apart from "called with nullopt".
    std::optional<std::optional<std::string>> got;
    a.dialogs().askText("Bookmark name", "Default <b>", [&got](std::optional<std::string> t) { got = t; });
    // The default is written into the value attribute with its markup escaped.
    EXPECT_NE(host.html["modalRoot"].find("value=\"Default &lt;b&gt;\""), std::string::npos) << "the default is escaped";
    a.onDialog(answer(c.button, c.fields));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.want) << c.button;
  }
}

TEST_F(AppTest, ShowDialogMarkupAndFocus) {
  App& a = boot();
  std::string got = "unanswered";
  // The fourth field adds the "wide" class. The title is escaped for HTML. The first button, whose
  // value "del" is not empty, is primary, and the Cancel button with the empty value is not.
  a.dialogs().show(Dialog{"Delete \"Map\" & <more>", "<p>body</p>", {{"Delete", "del"}, {"Cancel", ""}}, true},
               [&got](DialogAnswer ans) { got = ans.value; });
  const std::string& m = host.html["modalRoot"];
  EXPECT_NE(m.find("class=\"modal-back\""), std::string::npos);
  EXPECT_NE(m.find("class=\"modal wide\" role=\"dialog\" aria-modal=\"true\" aria-labelledby=\"modalTitle\""), std::string::npos);
  EXPECT_NE(m.find("Delete &quot;Map&quot; &amp; &lt;more&gt;"), std::string::npos);
  EXPECT_NE(m.find("<button class=\"btn primary\" data-dialog=\"del\">Delete</button>"), std::string::npos);
  EXPECT_NE(m.find("<button class=\"btn\" data-dialog=\"\">Cancel</button>"), std::string::npos);
  EXPECT_NE(m.find("title=\"Close\""), std::string::npos);
  // Focus goes to something in the modal whose name starts with "modalRoot ".
  EXPECT_EQ(host.focused.rfind("modalRoot ", 0), 0u);
  EXPECT_FALSE(host.hasAttr("modalRoot", "hidden"));
  a.onDialog(answer("del"));
  EXPECT_EQ(got, "del");
}

TEST_F(AppTest, FirstButtonIsPrimaryOnlyWithAValue) {
  App& a = boot();
  a.dialogs().show(Dialog{"About", "", {{"Close", ""}}, false}, [](DialogAnswer) {});
  // A first button with an empty value gets no primary class.
  EXPECT_EQ(host.html["modalRoot"].find("primary"), std::string::npos);
}

TEST_F(AppTest, EscapeClosesOnlyTheDialog) {
  App& a = boot();
  a.selection().replace({"ind00001"});
  bool confirmed = true;
  a.dialogs().askConfirm("New Document", "Start a new document?", "New Document", [&confirmed](bool yes) { confirmed = yes; });
  // The page's Escape handler answers the empty value and stops the key there.
  EXPECT_FALSE(a.onKey("Escape", false, false, false, false, false));
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind00001"}) << "keys do not reach the editor while a dialog is open";
  // The empty value is what the close button, Escape or the backdrop send, and for a confirm it
  // answers no.
  a.onDialog(answer(""));
  EXPECT_FALSE(confirmed);
  EXPECT_FALSE(a.dialogOpen());
  EXPECT_EQ(a.selection().keys(), std::vector<std::string>{"ind00001"});
  // The dialog has already closed, so this answer must not reach the callback.
  a.onDialog(answer("yes"));  // a late answer after closing is ignored
  EXPECT_FALSE(confirmed);
}

}  // namespace
}  // namespace rw::ui
