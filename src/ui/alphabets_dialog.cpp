// Display Alphabets: a sample of each script in large type, so the user sees which ones this
// device has fonts for.
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/program_dialogs.h"

namespace rw::ui {

namespace {

// One table row: the script's name and a UTF-8 sample of text in that script.
struct ScriptSample {
  std::string_view script, sample;
};

// Rows appear in this order. The samples are written as UTF-8 byte escapes, so the source stays
// plain ASCII.
constexpr ScriptSample kScripts[] = {
    {"Latin", "Aa Bb Cc \xC3\x91\xC3\xB1 \xC3\x87\xC3\xA7 \xC3\x96\xC3\xB6 \xC5\x81\xC5\x82 \xC3\x90\xC3\xB0"},
    {"Greek", "\xCE\x91\xCE\xB1 \xCE\x92\xCE\xB2 \xCE\x93\xCE\xB3 \xCE\x94\xCE\xB4 \xCE\xA9\xCF\x89"},
    {"Cyrillic", "\xD0\x90\xD0\xB0 \xD0\x91\xD0\xB1 \xD0\x92\xD0\xB2 \xD0\x96\xD0\xB6 \xD0\xAF\xD1\x8F"},
    {"Armenian", "\xD4\xB1\xD5\xA1 \xD4\xB2\xD5\xA2 \xD4\xB3\xD5\xA3"},
    {"Hebrew", "\xD7\x90 \xD7\x91 \xD7\x92 \xD7\x93 \xD7\x94 \xD7\x95"},
    {"Arabic", "\xD8\xA7 \xD8\xA8 \xD8\xAA \xD8\xAB \xD8\xAC \xD8\xAD"},
    {"Devanagari", "\xE0\xA4\x85 \xE0\xA4\x86 \xE0\xA4\x87 \xE0\xA4\x88 \xE0\xA4\x89 \xE0\xA4\x8A"},
    {"Bengali", "\xE0\xA6\x85 \xE0\xA6\x86 \xE0\xA6\x87 \xE0\xA6\x88 \xE0\xA6\x89"},
    {"Thai", "\xE0\xB8\x81 \xE0\xB8\x82 \xE0\xB8\x83 \xE0\xB8\x84 \xE0\xB8\x85"},
    {"Georgian", "\xE1\x83\x90 \xE1\x83\x91 \xE1\x83\x92 \xE1\x83\x93 \xE1\x83\x94"},
    {"Chinese", "\xE5\xAE\xB6 \xE6\x97\x8F \xE8\xB0\xB1 \xE5\x9B\xBE"},
    {"Japanese", "\xE3\x81\x8B\xE3\x81\xAA \xE3\x82\xAB\xE3\x83\x8A \xE5\xAE\xB6\xE7\xB3\xBB\xE5\x9B\xB3"},
    {"Korean", "\xEA\xB0\x80 \xEB\x82\x98 \xEB\x8B\xA4 \xEA\xB0\x80\xEA\xB3\x84\xEB\x8F\x84"},
    {"Vietnamese", "\xC4\x82\xC4\x83 \xC3\x82\xC3\xA2 \xC4\x90\xC4\x91 \xC3\x8A\xC3\xAA \xC6\xA0\xC6\xA1 \xC6\xAF\xC6\xB0"},
};

// Builds the dialog body: a hint paragraph, then one table row per entry in kScripts.
std::string bodyMarkup() {
  std::string out;
  HtmlWriter w(out);
  // The samples are drawn with whatever fonts the device has, so the hint explains that empty
  // boxes mean a missing font.
  w.open("p").attr("class", "hint")
      .text("Scripts this device can show in names and labels. Empty boxes mean a font for that script is missing.")
      .close();
  w.open("table").attr("class", "list alphabets").open("tbody");
  for (const ScriptSample& row : kScripts) {
    w.open("tr").element("td", row.script);
    // dir=auto lets each sample take its direction from its own text, so the Hebrew and Arabic
    // rows are laid out right to left.
    w.open("td").attr("class", "sample").attr("dir", "auto").text(row.sample).close();
    // Ends the row.
    w.close();
  }
  // Ends tbody, then table.
  w.close().close();
  return w.finish();
}

}  // namespace

// Any answer closes the dialog.
void showAlphabets(App& app) {
  app.dialogs().show(Dialog{"Display Alphabets", bodyMarkup()}, [&app](const DialogAnswer&) { app.dialogs().close(); });
}

}  // namespace rw::ui
