// CSV export of table views: comma-separated fields, lines ended by CR LF, UTF-8 without a
// byte-order mark.
#pragma once

#include <string>
#include <string_view>

#include "model/document.h"

namespace rw {

// One field. A value that a spreadsheet would take for a formula (it begins with "=", "+", "-",
// "@", a tab or a carriage return and is not a plain number such as "-12") gets a leading
// apostrophe, so it is shown as text. Then a value holding a double quote, a comma or a line feed
// is enclosed in double quotes with every inner double quote doubled.
std::string csvField(std::string_view value);

// The headings and then one line per row of the kind's view, in row order (unfiltered and
// unsorted). Throws std::invalid_argument for an unknown kind, as tableView does.
std::string tableCsv(const GenogramDocument& doc, std::string_view kind);

}  // namespace rw
