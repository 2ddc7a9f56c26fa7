// XML Diff: what differs between a chosen file and the open document, object by object.
#include "model/container.h"
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/tool_dialogs.h"

namespace rw::ui {

namespace {

// IDs longer than this many characters are shown cut in the table; the cell's title keeps the full
// ID.
constexpr std::size_t kIdLength = 40;

// The first `length` characters of a UTF-8 text, followed by "…" when it was longer.
std::string cutText(std::string_view text, std::size_t length) {
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). With "abcdef" and length 3,
  // the fourth character's first byte is met when `characters` is 3, so "abc" plus the ellipsis is
  // returned. A text of exactly `length` characters comes back whole.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (characters++ == length) return std::string(text.substr(0, i)) + "\xE2\x80\xA6";
  }
  return std::string(text);
}

std::string hintText(std::size_t count, std::string_view fileName, std::string_view docName) {
  // One difference reads "1 difference"; any other count, zero included, takes the plural.
  std::string hint = std::to_string(count) + " difference" + (count == 1 ? "" : "s") + " from \"";
  hint += fileName;
  hint += "\" to \"";
  hint += docName;
  hint += "\".";
  return hint;
}

std::string diffMarkup(const std::vector<DiffEntry>& differences, std::string_view fileName, std::string_view docName) {
  std::string out;
  HtmlWriter w(out);
  if (differences.empty()) {
    w.element("p", "The documents have the same content.");
    return w.finish();
  }
  w.open("p").attr("class", "hint").text(hintText(differences.size(), fileName, docName)).close();
  w.open("table").attr("class", "list diff");
  w.open("thead").open("tr");
  for (std::string_view heading : {"Change", "Object", "ID", "Name", "Details"}) w.element("th", heading);
  w.close().close();
  w.open("tbody");
  for (const DiffEntry& entry : differences) {
    // The row's class follows the entry's change, so each kind of change can be styled apart.
    w.open("tr").attr("class", "diff-" + entry.change);
    w.element("td", entry.change).element("td", entry.kind);
    w.open("td").attr("title", entry.id).text(cutText(entry.id, kIdLength)).close();
    w.element("td", entry.name);
    w.open("td");
    for (const std::string& line : entry.details) w.element("div", line);
    w.close();
    w.close();
  }
  w.close().close();
  return w.finish();
}

}  // namespace

void compareWithFile(App& app, std::string fileName, std::vector<std::uint8_t> bytes) {
  auto fail = [&app](const std::string& message) { app.toast("Could not compare: " + message); };
  // `fileName` and `fail` are copied into the callback, which may run after this function returns.
  // `app` is held by reference and must outlive the read.
  readContainer(std::move(bytes), [&app, fileName, fail](platform::Outcome<ContainerText> read) {
    if (!read.ok) {
      fail(read.error);
      return;
    }
    GenogramDocument other;
    // A file that cannot be parsed is reported as a toast with the exception's message; the open
    // document is not touched.
    try {
      other = GenogramDocument::parse(read.value.xml);
    } catch (const std::exception& e) {
      fail(e.what());
      return;
    }
    // The file's document comes first and the open one second, matching the hint's "from file to
    // document".
    showXmlDiff(app, compareDocuments(other, app.document()), fileName);
  });
}

void showXmlDiff(App& app, const std::vector<DiffEntry>& differences, std::string_view fileName) {
  Dialog dialog{"XML Diff", diffMarkup(differences, fileName, app.session().name()), {{"Close", ""}}, true};
  // Every answer, whether the Close button or a dismissal, just closes the dialog.
  app.dialogs().show(std::move(dialog), [&app](const DialogAnswer&) { app.dialogs().close(); });
}

}  // namespace rw::ui
