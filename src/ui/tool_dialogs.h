// The dialogs of the Tools area: Table Layout, XML Diff and the Tag Editor, and what they share
// with the commands that open them. Each dialog only collects answers; the edits they lead to run
// as change transactions of the app.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/compare.h"

namespace rw::ui {

class App;

// Table Layout on a kind of table (a key of kTableKinds): the kind choice, the filter, sorting by
// a heading, row numbers that show the object, in-place editing (each committed cell is one
// change) and "Export CSV". It follows the document while open (undo, another document).
void openTableLayout(App& app, std::string kind);

// Saves tableCsv of the kind under the file name (filter "CSV") and says "Exported" when written.
void exportTableCsv(App& app, std::string_view kind, std::string fileName);

// Compares a chosen file (its name and bytes: a .gno container or bare XML) with the open
// document and shows the differences; a file that cannot be read shows "Could not compare: " and
// why. The open document is never changed.
void compareWithFile(App& app, std::string fileName, std::vector<std::uint8_t> bytes);
// The XML Diff dialog of differences from the chosen file to the open document.
void showXmlDiff(App& app, const std::vector<DiffEntry>& differences, std::string_view fileName);

// The Tag Editor on the document's custom fields of people; Save replaces them in one change.
void openTagEditor(App& app);

}  // namespace rw::ui
