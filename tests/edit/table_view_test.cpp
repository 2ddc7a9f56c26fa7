// Table views: every kind on GenoPro's own files, the generic views, in-place edits, filtering
// and sorting.
#include "edit/table_view.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "../common/genopro_fixture.h"
#include "../common/markup_of.h"
#include "edit/table_csv.h"
#include "model/custom_fields.h"

namespace rw {
namespace {

using test::markupOf;

// Column names in view order, for checking a generic view's headings.
std::vector<std::string> headings(const TableView& view) {
  std::vector<std::string> out;
  for (const TableColumn& c : view.cols) out.push_back(c.name);
  return out;
}

// One row's values joined by "|".
std::string rowText(const TableView& view, std::size_t row) {
  // Each cell is read through the column's get on the row element, so this is what the table
  // shows.
  std::string out;
  for (const TableColumn& c : view.cols) out += (out.empty() ? "" : "|") + c.get(*view.rows[row]);
  return out;
}

// The fixed views show names, not identifiers. A family cell is its parents joined by " & ", a
// link row names its person and family, and a family's Children column is a count.
TEST(TableView, FixedViewsOfArpad) {
  const GenogramDocument doc = test::genoProFixture("arpad.gno");
  EXPECT_EQ(tableCsv(doc, "individuals"),
            "ID,First name,Middle,Last name,Gender,Birth Date,Birth Place,Death Date,Death Place,Deceased,Occupation,GenoMap\r\n"
            "ind00009,Konstancia,,Árpád,F,17 Feb 1180,,6 Dec 1240,,Y,,GenoMap1\r\n"
            "ind00010,Béla III.,,Árpád,M,~1148,,24 Apr 1196,,Y,,GenoMap1\r\n"
            "ind00011,Agnès,,d'Antioche,F,1154,,~1184,,Y,,GenoMap1\r\n"
            "ind00012,Géza II.,,Árpád,M,1130,,31 May 1162,,Y,,GenoMap1\r\n"
            "ind00013,Ефросинья,,,F,~1130,,~1193,,Y,,GenoMap1\r\n"
            "ind00014,Béla II.,,Árpád,M,,,13 Feb 1141,,Y,,GenoMap1\r\n"
            "ind00015,Јелена,,Вукановић,F,,,,,,,GenoMap1\r\n");
  EXPECT_EQ(tableCsv(doc, "families"),
            "ID,Parents,Relation,Children,Display Text,GenoMap\r\n"
            "fam00001,Béla III. Árpád & Agnès d'Antioche,Marriage,1,,GenoMap1\r\n"
            "fam00002,Géza II. Árpád & Ефросинья,Marriage,1,,GenoMap1\r\n"
            "fam00003,Béla II. Árpád & Јелена Вукановић,Marriage,1,,GenoMap1\r\n");
  EXPECT_EQ(tableCsv(doc, "links"),
            "Individual,Family,Link\r\n"
            "Béla III. Árpád,Béla III. Árpád & Agnès d'Antioche,Parent\r\n"
            "Agnès d'Antioche,Béla III. Árpád & Agnès d'Antioche,Parent\r\n"
            "Konstancia Árpád,Béla III. Árpád & Agnès d'Antioche,Biological\r\n"
            "Géza II. Árpád,Géza II. Árpád & Ефросинья,Parent\r\n"
            "Ефросинья,Géza II. Árpád & Ефросинья,Parent\r\n"
            "Béla III. Árpád,Géza II. Árpád & Ефросинья,Biological\r\n"
            "Béla II. Árpád,Béla II. Árpád & Јелена Вукановић,Parent\r\n"
            "Јелена Вукановић,Béla II. Árpád & Јелена Вукановић,Parent\r\n"
            "Géza II. Árpád,Béla II. Árpád & Јелена Вукановић,Biological\r\n");
  // Empty collections still have their headings.
  EXPECT_EQ(tableCsv(doc, "twins"), "ID,Twins,Type\r\n");
  EXPECT_EQ(tableCsv(doc, "emotional"), "From,To,Relationship\r\n");
  // A collection the file lacks: no rows and no columns.
  EXPECT_EQ(tableCsv(doc, "places"), "\r\n");
  // A link row is identified by its individual's ID. The first link is Béla III.'s parent link, so
  // it gives ind00010.
  EXPECT_EQ(tableView("links", doc).id(*doc.links().front()), "ind00010");
}

// Every kind on both files: one row per object of the kind, every cell and row identifier
// readable, one CSV line per row.
TEST(TableView, EveryKindOnTheGenoProFixtures) {
  struct Counts {
    const char* file;
    std::size_t people, families, links;
  };
  // Only the three fixed kinds have known counts. Every other kind is checked against the size of
  // its collection, and a kind with no collection has no rows.
  for (const Counts& expected : {Counts{"arpad.gno", 7, 3, 9}, Counts{"premysl.gno", 27, 13, 39}}) {
    const GenogramDocument doc = test::genoProFixture(expected.file);
    for (const TableKind& kind : kTableKinds) {
      SCOPED_TRACE(std::string(expected.file) + " " + std::string(kind.key));
      const TableView view = tableView(kind.key, doc);
      std::size_t rows = kind.key == "individuals" ? expected.people
                         : kind.key == "families"  ? expected.families
                         : kind.key == "links"     ? expected.links
                         : kind.collection.empty() ? 0
                                                   : doc.list(kind.collection, kind.element).size();
      ASSERT_EQ(view.rows.size(), rows);
      for (std::size_t r = 0; r < view.rows.size(); ++r) {
        // Every row needs an identifier, and its line is empty only when the view has no columns.
        EXPECT_FALSE(view.id(*view.rows[r]).empty());
        EXPECT_EQ(rowText(view, r).empty(), view.cols.empty());
      }
      const std::string csv = tableCsv(doc, kind.key);
      std::size_t lines = 0;
      // Counting CRLF pairs counts rows, because a cell's own line break is a bare "\n". That
      // gives one pair per row plus one for the headings.
      for (std::size_t at = 0; (at = csv.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
      EXPECT_EQ(lines, rows + 1);
    }
  }
  // The premysl file's unnamed parent is named by its identifier.
  const GenogramDocument premysl = test::genoProFixture("premysl.gno");
  const TableView families = tableView("families", premysl);
  // The parent without a name is shown by his ID, ind00021. The individuals table holds that
  // person as row 20, with only gender and GenoMap filled.
  EXPECT_EQ(rowText(families, 9), "fam00010|Boleslav II. Přemyslovec & ind00021|Marriage|1||GenoMap1");
  EXPECT_EQ(rowText(tableView("individuals", premysl), 20), "ind00021||||F|||||||GenoMap1");
}

TEST(TableView, UnknownKindFails) {
  const GenogramDocument doc = GenogramDocument::blank();
  // tableView throws invalid_argument naming the unknown kind; tableCsv throws too, here for an
  // empty kind.
  try {
    tableView("people", doc);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "unknown table people");
  }
  EXPECT_THROW(tableCsv(doc, ""), std::invalid_argument);
}

// The sample covers a custom tag with a display name and one with an empty name, two GenoMaps, and
// a hyperlink and a label person that are no rows. It also has untyped and duplicate links, a link
// to the absent ind9, and places with attributes, text children and a nested Position.
constexpr std::string_view kSample = R"(<GenoPro>
<Global><Tags ID="Individual"><TagData Name="Clan"><DisplayName>Clan name</DisplayName></TagData><TagData Name=""/></Tags></Global>
<GenoMaps><GenoMap Name="Main"/><GenoMap Name="Side"/></GenoMaps>
<Individuals>
<Individual ID="ind1"><Name>Hanna Berg<First>Hanna</First><Last>Berg</Last></Name><GenderIdentity>NonBinary</GenderIdentity><Birth><Date>1900</Date><Place>Oslo</Place></Birth><Clan>North</Clan></Individual>
<Individual ID="ind2"><Name><First>Åsa</First></Name><Gender>F</Gender><Position GenoMap="Side">0,0</Position><Death><Date>1990</Date></Death></Individual>
<Individual ID="ind3" IndividualInternalHyperlink="ind1"/>
<Individual ID="ind4" IsLabel="Y"><Name><Display>A label</Display></Name></Individual>
</Individuals>
<Families>
<Family ID="fam1"/><Family ID="fam2"><Relation>Divorce</Relation></Family><Family ID="fam3"/>
</Families>
<PedigreeLinks>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/>
<PedigreeLink Family="fam1" Individual="ind2" Twin="twin1"/><PedigreeLink Family="fam1" Individual="ind9" Twin="twin1"/>
<PedigreeLink Family="fam2" Individual="ind2"/><PedigreeLink Family="fam2" Individual="ind2"/>
<PedigreeLink PedigreeLink="Biological" Family="fam3" Individual="ind1"/>
</PedigreeLinks>
<Twins><Twin ID="twin1" Family="fam1"/></Twins>
<EmotionalRelationships><EmotionalRelationship EmotionalLink="Hate" Entity1="ind1" Entity2="ind2"/></EmotionalRelationships>
<Places>
<Place ID="place1" Type="City"><Name>Oslo</Name><Position><Top>1</Top></Position><Text>Capital
of Norway</Text></Place>
<Place ID="place2" Region="Viken"><Name>Drammen</Name><Note/></Place>
</Places>
</GenoPro>)";

TEST(TableView, FixedViewsReadTheirFields) {
  const GenogramDocument doc = GenogramDocument::parse(kSample);
  // The rows skip ind3, a hyperlink, and ind4, a label. The cells after GenoMap come from the
  // custom tags, first Clan and then the unnamed one.
  const TableView people = tableView("individuals", doc);
  ASSERT_EQ(people.rows.size(), 2u);  // no hyperlink, no label person
  // ind1's gender N comes from GenderIdentity NonBinary, and with no Position its GenoMap is the
  // first one declared, Main. ind2's Deceased is Y from its Death record alone.
  EXPECT_EQ(rowText(people, 0), "ind1|Hanna||Berg|N|1900|Oslo|||||Main|North|");
  EXPECT_EQ(rowText(people, 1), "ind2|Åsa|||F|||1990||Y||Side||");
  EXPECT_EQ(people.column("Gender")->options, (std::vector<std::string>{"", "M", "F", "P"}));
  // The custom column is keyed by the tag name but headed by its DisplayName. The empty-named tag
  // gives a column that refuses edits.
  EXPECT_EQ(people.column("Custom:Clan")->name, "Clan name");
  EXPECT_FALSE(people.column("Custom:")->editable());

  const TableView families = tableView("families", doc);
  // Parents lists only Parent links, so fam1 shows Hanna Berg alone. Children counts the untyped
  // links, ind2 and the absent ind9. fam2 counts ind2's two identical links twice. Relation
  // defaults to Marriage.
  EXPECT_EQ(rowText(families, 0), "fam1|Hanna Berg|Marriage|2||Main");
  EXPECT_EQ(rowText(families, 1), "fam2||Divorce|2||Main");
  EXPECT_EQ(families.column("Relation")->options.size(), 26u);

  const TableView twins = tableView("twins", doc);
  // Twin members come from the links carrying Twin="twin1", and the absent ind9 is shown by its
  // ID. The type defaults to Fraternal, and the row is identified by the twin's Family.
  EXPECT_EQ(rowText(twins, 0), "twin1|Åsa, ind9|Fraternal");
  EXPECT_EQ(twins.id(*twins.rows[0]), "fam1");
  const TableView links = tableView("links", doc);
  // Row 3 is the first of ind2's links to fam2. That family has no named parent, so its ID stands.
  // The untyped link shows an empty Link.
  EXPECT_EQ(rowText(links, 3), "Åsa|fam2|");
  const TableView emotional = tableView("emotional", doc);
  EXPECT_EQ(rowText(emotional, 0), "Hanna Berg|Åsa|Hate");
  // An emotional row is identified by its Entity1.
  EXPECT_EQ(emotional.id(*emotional.rows[0]), "ind1");
  EXPECT_EQ(emotional.column("Relationship")->options.size(), 38u);
}

TEST(TableView, GenericViewOfPlaces) {
  const GenogramDocument doc = GenogramDocument::parse(kSample);
  const TableView places = tableView("places", doc);
  // ID comes first, then attributes in order of first appearance over the rows (Type from place1,
  // Region from place2). Text-holding children follow by name, and the last column holds the first
  // line of Text. Position has children of its own and gives no column.
  EXPECT_EQ(headings(places), (std::vector<std::string>{"ID", "Type", "Region", "Name", "Text", "Note", "Text"}));
  EXPECT_EQ(rowText(places, 0), "place1|City||Oslo|Capital\nof Norway||Capital");
  EXPECT_EQ(rowText(places, 1), "place2||Viken|Drammen|||");
  std::vector<bool> editable;
  for (const TableColumn& c : places.cols) editable.push_back(c.editable());
  // Only the ID and the first-line column are read-only.
  EXPECT_EQ(editable, (std::vector<bool>{false, true, true, true, true, true, false}));
  EXPECT_EQ(places.id(*places.rows[1]), "place2");
}

// One edit with its expected result. markup is only read when the edit succeeds.
struct EditCase {
  const char* what;
  const char* kind;
  const char* row;
  const char* column;
  const char* text;
  bool done;
  const char* markup;  // the row's markup afterwards
};

TEST(TableView, EditingOneCell) {
  // Clearing removes just the named part, so Birth keeps its Place. A first name also rewrites
  // Name's own text. Gender M drops GenderIdentity and appends Gender, and new elements and
  // attributes go at the end. Choosing N again still succeeds, with no change. Cleared generic
  // attributes and children are removed, not left empty.
  const EditCase cases[] = {
      {"clearing a birth date leaves an empty Birth", "individuals", "ind1", "Birth Date", "", true,
       R"(<Individual ID="ind1"><Name>Hanna Berg<First>Hanna</First><Last>Berg</Last></Name><GenderIdentity>NonBinary</GenderIdentity><Birth><Place>Oslo</Place></Birth><Clan>North</Clan></Individual>)"},
      {"a first name goes through the name parts", "individuals", "ind1", "First name", "Johanna", true,
       R"(<Individual ID="ind1"><Name>Johanna Berg<First>Johanna</First><Last>Berg</Last></Name><GenderIdentity>NonBinary</GenderIdentity><Birth><Date>1900</Date><Place>Oslo</Place></Birth><Clan>North</Clan></Individual>)"},
      {"a non-binary person made male", "individuals", "ind1", "Gender", "M", true,
       R"(<Individual ID="ind1"><Name>Hanna Berg<First>Hanna</First><Last>Berg</Last></Name><Birth><Date>1900</Date><Place>Oslo</Place></Birth><Clan>North</Clan><Gender>M</Gender></Individual>)"},
      {"the current non-binary value may be chosen again", "individuals", "ind1", "Gender", "N", true,
       R"(<Individual ID="ind1"><Name>Hanna Berg<First>Hanna</First><Last>Berg</Last></Name><GenderIdentity>NonBinary</GenderIdentity><Birth><Date>1900</Date><Place>Oslo</Place></Birth><Clan>North</Clan></Individual>)"},
      {"deceased", "individuals", "ind2", "Deceased", "Y", true,
       R"(<Individual ID="ind2"><Name><First>Åsa</First></Name><Gender>F</Gender><Position GenoMap="Side">0,0</Position><Death><Date>1990</Date></Death><IsDead>Y</IsDead></Individual>)"},
      {"a custom field", "individuals", "ind2", "Custom:Clan", "South", true,
       R"(<Individual ID="ind2"><Name><First>Åsa</First></Name><Gender>F</Gender><Position GenoMap="Side">0,0</Position><Death><Date>1990</Date></Death><Clan>South</Clan></Individual>)"},
      {"a relation", "families", "fam1", "Relation", "Engagement", true, R"(<Family ID="fam1"><Relation>Engagement</Relation></Family>)"},
      {"a display text", "families", "fam1", "Display Text", "m. 1920", true, R"(<Family ID="fam1"><DisplayText>m. 1920</DisplayText></Family>)"},
      {"a link type", "links", "PedigreeLinks#1", "Link", "Adopted", true,
       R"(<PedigreeLink Family="fam1" Individual="ind2" Twin="twin1" PedigreeLink="Adopted"/>)"},
      {"a twin type", "twins", "twin1", "Type", "Identical", true, R"(<Twin ID="twin1" Family="fam1" TwinLink="Identical"/>)"},
      {"an emotional type", "emotional", "EmotionalRelationships#0", "Relationship", "Love", true,
       R"(<EmotionalRelationship EmotionalLink="Love" Entity1="ind1" Entity2="ind2"/>)"},
      {"a generic attribute", "places", "place1", "@Type", "Town", true,
       "<Place ID=\"place1\" Type=\"Town\"><Name>Oslo</Name><Position><Top>1</Top></Position><Text>Capital\nof Norway</Text></Place>"},
      {"a generic attribute cleared", "places", "place2", "@Region", "", true, R"(<Place ID="place2"><Name>Drammen</Name><Note/></Place>)"},
      {"a generic attribute another row lacks", "places", "place2", "@Type", "Town", true,
       R"(<Place ID="place2" Region="Viken" Type="Town"><Name>Drammen</Name><Note/></Place>)"},
      {"a generic child", "places", "place2", "Note", "By the river", true,
       R"(<Place ID="place2" Region="Viken"><Name>Drammen</Name><Note>By the river</Note></Place>)"},
      {"a generic child cleared", "places", "place2", "Name", "", true, R"(<Place ID="place2" Region="Viken"><Note/></Place>)"},
      // Refused edits change nothing.
      {"an identifier", "individuals", "ind1", "ID", "ind7", false, nullptr},
      {"a GenoMap", "individuals", "ind2", "GenoMap", "Main", false, nullptr},
      {"a family's children", "families", "fam1", "Children", "3", false, nullptr},
      {"a family's parents", "families", "fam1", "Parents", "Bo", false, nullptr},
      {"a link's person", "links", "PedigreeLinks#0", "Individual", "ind2", false, nullptr},
      {"a relation outside the choice", "families", "fam1", "Relation", "Elopement", false, nullptr},
      {"a gender outside the choice", "individuals", "ind2", "Gender", "X", false, nullptr},
      {"a generic identifier", "places", "place1", "@ID", "place9", false, nullptr},
      {"the first line of a text", "places", "place1", "Text (first line)", "x", false, nullptr},
      {"a custom field without a name", "individuals", "ind1", "Custom:", "x", false, nullptr},
      {"a hyperlink is no row of the people", "individuals", "ind3", "First name", "x", false, nullptr},
      {"a label person is no row of the people", "individuals", "ind4", "First name", "x", false, nullptr},
      {"a family is no row of the places", "places", "fam1", "@Type", "x", false, nullptr},
      {"an unknown row", "individuals", "ind99", "First name", "x", false, nullptr},
      {"an unknown column", "individuals", "ind1", "Nickname", "x", false, nullptr},
      {"an unknown kind", "people", "ind1", "First name", "x", false, nullptr},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case parses afresh so edits do not carry over. A refusal is checked against the whole
    // serialized document, so nothing anywhere may change. setTableCell returns false for an
    // unknown kind, where tableView throws.
    GenogramDocument doc = GenogramDocument::parse(kSample);
    const std::string before = doc.toXml();
    EXPECT_EQ(setTableCell(doc, c.kind, c.row, c.column, c.text), c.done);
    if (c.done)
      EXPECT_EQ(markupOf(findObject(doc, c.row).object), c.markup);
    else
      EXPECT_EQ(doc.toXml(), before);
  }
}

TEST(TableView, FilterOverAllRows) {
  const GenogramDocument doc = GenogramDocument::parse(kSample);
  const TableView people = tableView("individuals", doc);
  // filterRows matches the text case-insensitively as a substring of any cell and returns row
  // indices in view order. An empty text keeps every row.
  EXPECT_EQ(filterRows(people, "ann"), (std::vector<std::size_t>{0}));   // Hanna
  EXPECT_EQ(filterRows(people, "ÅSA"), (std::vector<std::size_t>{1}));   // lower-cased beyond ASCII
  // "ma" matches ind1 only through its GenoMap, Main, since ind2 is on Side.
  EXPECT_EQ(filterRows(people, "ma"), (std::vector<std::size_t>{0}));    // the GenoMap column counts too
  EXPECT_EQ(filterRows(people, ""), (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(filterRows(people, "zzz").empty());
}

TEST(TableView, SortByValuesWithNumbersInOrder) {
  std::string families;
  // Children counts 10, 2, 2, 0 (one link per child).
  const int children[] = {10, 2, 2, 0};
  std::string links;
  // Family f gets children[f] links, so the Children column reads 10, 2, 2 and 0.
  for (int f = 0; f < 4; ++f) {
    families += "<Family ID=\"fam" + std::to_string(f + 1) + "\"/>";
    for (int c = 0; c < children[f]; ++c)
      links += "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam" + std::to_string(f + 1) + "\" Individual=\"ind1\"/>";
  }
  const GenogramDocument doc = GenogramDocument::parse("<GenoPro><Families>" + families + "</Families><PedigreeLinks>" +
                                                       links + "</PedigreeLinks></GenoPro>");
  const TableView view = tableView("families", doc);
  const std::size_t column = 3;
  ASSERT_EQ(view.cols[column].name, "Children");
  std::vector<std::size_t> rows = {0, 1, 2, 3};
  // false sorts ascending and true descending, with numbers compared by value so 10 comes after 2.
  // The sort is stable, so rows 1 and 2 keep their order both ways.
  sortRows(view, column, false, rows);
  EXPECT_EQ(rows, (std::vector<std::size_t>{3, 1, 2, 0}));  // 0, 2, 2, 10: equal values keep their order
  sortRows(view, column, true, rows);
  EXPECT_EQ(rows, (std::vector<std::size_t>{0, 1, 2, 3}));  // 10, 2, 2, 0
  // Sorting a filtered subset keeps to it.
  std::vector<std::size_t> some = {2, 0};
  // Only the given indices are reordered: row 2 (2 children) comes before row 0 (10).
  sortRows(view, column, false, some);
  EXPECT_EQ(some, (std::vector<std::size_t>{2, 0}));
}

}  // namespace
}  // namespace rw
