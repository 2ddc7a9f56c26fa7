/*
 * Serialises a table view to CSV. tableCsv builds the view by kind, then writes the column names
 * and each row's cell values through appendField. appendField marks formula-like values and quotes
 * fields where needed, and csvField applies the same escaping to one value.
 */
#include "edit/table_csv.h"

#include "edit/table_view.h"

namespace rw {

namespace {

// An optional sign, digits and at most one decimal point among them.
bool plainNumber(std::string_view value) {
  // Skips one leading sign. For example, "-12" and "+3.5" pass, "-" and "." fail because no digit
  // is seen, and "1.2.3" fails at the second point.
  std::size_t i = value.empty() || (value[0] != '-' && value[0] != '+') ? 0 : 1;
  bool digit = false, point = false;
  for (; i < value.size(); ++i) {
    if (value[i] >= '0' && value[i] <= '9')
      digit = true;
    else if (value[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

// Spreadsheets read a cell beginning with one of these as a formula (or a command).
bool looksLikeFormula(std::string_view value) {
  if (value.empty()) return false;
  const char first = value[0];
  const bool trigger = first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
  return trigger && !plainNumber(value);
}

void appendField(std::string& out, std::string_view value) {
  const bool formula = looksLikeFormula(value);
  const bool quote = value.find_first_of("\",\n") != std::string_view::npos;
  if (quote) out.push_back('"');
  // The apostrophe goes inside the quotes, so =A1,B1 becomes "'=A1,B1" and the field still opens
  // with a double quote.
  if (formula) out.push_back('\'');
  for (char c : value) {
    // Doubling is only valid inside quotes, and quote is always set when a double quote is
    // present.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quote) out.push_back('"');
}

}  // namespace

std::string csvField(std::string_view value) {
  std::string out;
  appendField(out, value);
  return out;
}

std::string tableCsv(const GenogramDocument& doc, std::string_view kind) {
  const TableView view = tableView(kind, doc);
  std::string out;
  for (std::size_t c = 0; c < view.cols.size(); ++c) {
    if (c) out.push_back(',');
    appendField(out, view.cols[c].name);
  }
  out += "\r\n";
  for (const XmlElement* row : view.rows) {
    for (std::size_t c = 0; c < view.cols.size(); ++c) {
      if (c) out.push_back(',');
      appendField(out, view.cols[c].get(*row));
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace rw
