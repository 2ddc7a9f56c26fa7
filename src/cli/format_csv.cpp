// CSV tables: .csv writes the table view named by --table (default "individuals").
#include "cli/cli.h"
#include "edit/table_csv.h"

namespace rw::cli {

namespace {

platform::Bytes writeCsv(const GenogramDocument& doc, const FormatContext& context) {
  const std::string kind = context.args ? context.args->option("table", "individuals") : "individuals";
  std::string text = tableCsv(doc, kind);
  return platform::Bytes(text.begin(), text.end());
}

const OutputFormatRegistration csvOut{{".csv", writeCsv}};

}  // namespace

}  // namespace rw::cli
