// CSV export: quoting, the formula-safe form of cells, and whole tables.
#include "edit/table_csv.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(CsvField, QuotingAndFormulaSafeCells) {
  struct Case {
    const char* value;
    const char* field;
  } cases[] = {
      {"", ""},
      {"Anna", "Anna"},
      {"Berg, Anna", "\"Berg, Anna\""},
      {"the \"Great\"", "\"the \"\"Great\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"carriage\rreturn", "carriage\rreturn"},  // a carriage return alone is no reason to quote
      {"Ефросинья", "Ефросинья"},
      // A spreadsheet would run these as formulas: they are written as text.
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"+1 555", "'+1 555"},
      {"-", "'-"},
      {"-12abc", "'-12abc"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tindented", "'\tindented"},
      {"\rhidden", "'\rhidden"},
      {"=1,2", "\"'=1,2\""},
      // Plain numbers stay numbers.
      {"-12", "-12"},
      {"+7", "+7"},
      {"-3.25", "-3.25"},
      {"1234", "1234"},
      {"~1148", "~1148"},
  };
  for (const Case& c : cases) EXPECT_EQ(csvField(c.value), c.field) << c.value;
}

TEST(TableCsv, HeadingsRowsAndLineEnds) {
  const GenogramDocument doc = GenogramDocument::parse(
      R"(<GenoPro><Individuals>)"
      R"(<Individual ID="ind1"><Name><First>Anna, "Annie"</First><Last>Berg</Last></Name><Birth><Place>Line one
line two</Place></Birth></Individual>)"
      R"(<Individual ID="ind2"><Name><First>王</First><Last>=2+3</Last></Name><Gender>M</Gender></Individual>)"
      R"(</Individuals></GenoPro>)");
  EXPECT_EQ(tableCsv(doc, "individuals"),
            "ID,First name,Middle,Last name,Gender,Birth Date,Birth Place,Death Date,Death Place,Deceased,Occupation,GenoMap\r\n"
            "ind1,\"Anna, \"\"Annie\"\"\",,Berg,,,\"Line one\nline two\",,,,,GenoMap1\r\n"
            "ind2,王,,'=2+3,M,,,,,,,GenoMap1\r\n");
  // An empty collection: the headings alone; a generic view without rows has no headings.
  EXPECT_EQ(tableCsv(doc, "families"), "ID,Parents,Relation,Children,Display Text,GenoMap\r\n");
  EXPECT_EQ(tableCsv(doc, "contacts"), "\r\n");
}

}  // namespace
}  // namespace rw
