// The GenoMaps of a document: names, inserting, renaming, reordering with the re-homing of
// objects, and deleting one with what lies on it. Every operation keeps each object on its sheet.
#include "edit/genomaps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "edit_test_util.h"

namespace rw {
namespace {

using test::joined;

// tests/ui/data/sheets.xml (shared with the app's and the browser's tests): the GenoMaps Home
// (first, active), Work and Attic. On Home: Anna (1), carl (2), their unnamed son (3) in fam1, a
// label person (7) and a text label, all without a GenoMap attribute. On Work: Dora (4) and Erik
// (5) in fam2, their household, a symbol and a secret. On Attic: Frida (6) and a shape. Bookmarks
// of Work and of a GenoMap that does not exist.
GenogramDocument sheets() {
  std::ifstream in(RW_SOURCE_DIR "/tests/ui/data/sheets.xml");
  return GenogramDocument::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The sheet of every object that has a Position, by object key.
std::map<std::string, std::string> sheetOfEachObject(const GenogramDocument& doc) {
  std::map<std::string, std::string> sheets;
  for (const XmlElement* collection : childElements(doc.root.get()))
    for (const XmlElement* object : childElements(collection))
      if (firstChild(object, "Position")) sheets[objectKey(doc, object)] = doc.mapOf(object);
  return sheets;
}

// The GenoMap attribute of every Position, "-" where there is none, in document order.
std::string explicitSheets(const GenogramDocument& doc) {
  std::vector<std::string> out;
  for (const XmlElement* collection : childElements(doc.root.get()))
    for (const XmlElement* object : childElements(collection))
      if (const XmlElement* position = firstChild(object, "Position"))
        out.push_back(position->hasAttr("GenoMap") ? std::string(position->attr("GenoMap")) : "-");
  return joined(out);
}

GenogramDocument mapsNamed(const std::vector<std::string>& names, std::string_view active = {}) {
  std::string xml = "<GenoPro><Global>";
  if (!active.empty()) xml += "<ActiveGenoMap>" + std::string(active) + "</ActiveGenoMap>";
  xml += "</Global><GenoMaps>";
  for (const std::string& name : names) xml += "<GenoMap Name=\"" + name + "\"/>";
  return GenogramDocument::parse(xml + "</GenoMaps></GenoPro>");
}

TEST(GenoMaps, NamesAndTheNextFreeName) {
  struct Case {
    std::vector<std::string> maps;
    const char* active;
    const char* names;
    const char* next;
  } cases[] = {
      {{"GenoMap1", "GenoMap3"}, "", "GenoMap1 GenoMap3", "GenoMap4"},  // 3 is taken, so 4
      {{"Home"}, "", "Home", "GenoMap2"},
      {{"GenoMap2", "GenoMap3"}, "", "GenoMap2 GenoMap3", "GenoMap4"},
      {{"X", "GenoMap3", "GenoMap4"}, "", "X GenoMap3 GenoMap4", "GenoMap5"},
      // Without GenoMap elements the document has one sheet, the active one; the next name is
      // never that one's.
      {{}, "", "GenoMap1", "GenoMap2"},
      {{}, "Family", "Family", "GenoMap2"},
  };
  for (const Case& c : cases) {
    const GenogramDocument doc = mapsNamed(c.maps, c.active);
    EXPECT_EQ(joined(mapNames(doc)), c.names);
    EXPECT_EQ(nextMapName(doc), c.next) << c.names;
  }
}

TEST(GenoMaps, AppendingToADocumentWithoutGenoMapsKeepsItsObjectsWhereTheyAre) {
  GenogramDocument doc = GenogramDocument::parse(
      "<GenoPro><Individuals><Individual ID=\"ind1\"><Position>0,0</Position></Individual></Individuals></GenoPro>");
  appendMap(doc, nextMapName(doc));
  EXPECT_EQ(joined(mapNames(doc)), "GenoMap1 GenoMap2");
  EXPECT_EQ(doc.mapOf(doc.byId("ind1")), "GenoMap1") << "the implicit sheet was written out first";
}

TEST(GenoMaps, PeopleAreCountedOnTheirOwnSheetWithoutLabelsOrCopies) {
  GenogramDocument doc = sheets();
  doc.coll("Individuals").append(makeElement("Individual", {{"ID", "ind00008"}, {"IndividualInternalHyperlink", "ind00001"}},
                                             makeElement("Position", {{"GenoMap", "Attic"}}, "0,0")));
  EXPECT_EQ(peoplePerMap(doc, {"Home", "Work", "Attic", "Nowhere"}), (std::vector<int>{3, 2, 1, 0}));
}

TEST(GenoMaps, RenamingToAnUnacceptableNameChangesNothing) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"Work", ""}, {"Work", "   "}, {"Work", "Work"}, {"Work", "Home"}, {"Nowhere", "Office"}};
  for (const Case& c : cases) {
    GenogramDocument doc = sheets();
    const std::string before = doc.toXml();
    EXPECT_FALSE(renameMap(doc, c.from, c.to)) << c.from << " -> '" << c.to << "'";
    EXPECT_EQ(doc.toXml(), before) << c.from << " -> '" << c.to << "'";
  }
}

TEST(GenoMaps, RenamingKeepsEveryObjectOnItsSheet) {
  struct Case {
    const char* from;
    const char* to;
    const char* active;  // afterwards
  } cases[] = {{"Work", "Office", "Home"}, {"Home", "Main", "Main"}, {"Attic", "Loft & <Roof>", "Home"}};
  for (const Case& c : cases) {
    GenogramDocument doc = sheets();
    std::map<std::string, std::string> expected = sheetOfEachObject(doc);
    for (auto& [key, sheet] : expected)
      if (sheet == c.from) sheet = c.to;
    ASSERT_TRUE(renameMap(doc, c.from, c.to)) << c.from;
    EXPECT_EQ(sheetOfEachObject(doc), expected) << "households, symbols and secrets included: " << c.from;
    EXPECT_FALSE(isMapName(doc, c.from));
    EXPECT_TRUE(isMapName(doc, c.to));
    EXPECT_EQ(doc.activeMap(), c.active);
    EXPECT_EQ(GenogramDocument::parse(doc.toXml()).toXml(), doc.toXml()) << "the new name reads back";
  }
  GenogramDocument doc = sheets();
  renameMap(doc, "Work", "Office");
  EXPECT_EQ(doc.list("Bookmarks", "Bookmark")[0]->attr("GenoMap"), "Office") << "the bookmark follows its GenoMap";
}

TEST(GenoMaps, RenamingTheImplicitSheetWritesItOut) {
  GenogramDocument doc = GenogramDocument::parse(
      "<GenoPro><Individuals><Individual ID=\"ind1\"><Position>0,0</Position></Individual></Individuals></GenoPro>");
  ASSERT_TRUE(renameMap(doc, "GenoMap1", "Family"));
  EXPECT_EQ(joined(mapNames(doc)), "Family");
  EXPECT_EQ(doc.activeMap(), "Family");
  EXPECT_EQ(doc.mapOf(doc.byId("ind1")), "Family") << "the person is still on the sheet shown";
}

TEST(GenoMaps, WhetherAnOrderMovesAnything) {
  struct Case {
    const char* active;
    MapOrder how;
    bool can;
  } cases[] = {
      {"Home", MapOrder::left, false}, {"Home", MapOrder::right, true},  {"Work", MapOrder::left, true},
      {"Attic", MapOrder::right, false}, {"Attic", MapOrder::name, true}, {"Work", MapOrder::size, true},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = sheets();
    doc.activeMap(c.active);
    EXPECT_EQ(canOrderMaps(doc, c.how), c.can) << c.active << " " << static_cast<int>(c.how);
  }
  const GenogramDocument single = mapsNamed({"Only"});
  for (MapOrder how : {MapOrder::left, MapOrder::right, MapOrder::name, MapOrder::size})
    EXPECT_FALSE(canOrderMaps(single, how)) << static_cast<int>(how);
  EXPECT_FALSE(mapOrderNamed("sideways"));
  EXPECT_EQ(mapOrderNamed("size"), MapOrder::size);
}

// Moving the second GenoMap left makes it first: what lay implicitly on the old first sheet now
// names it, and what named the new first sheet loses the attribute.
TEST(GenoMaps, ReorderingReHomesObjectsWhenTheFirstSheetChanges) {
  struct Case {
    const char* active;
    MapOrder how;
    const char* order;
    const char* attributes;  // the GenoMap attribute of each Position afterwards, in document order
  } cases[] = {
      {"Work", MapOrder::left, "Work Home Attic", "Home Home Home - - Attic Home Home - - - - Home Attic"},
      {"Home", MapOrder::right, "Work Home Attic", "Home Home Home - - Attic Home Home - - - - Home Attic"},
      {"Work", MapOrder::right, "Home Attic Work", "- - - Work Work Attic - - Work Work Work Work - Attic"},
      {"Home", MapOrder::name, "Attic Home Work", "Home Home Home Work Work - Home Home Work Work Work Work Home -"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = sheets();
    doc.activeMap(c.active);
    const std::map<std::string, std::string> before = sheetOfEachObject(doc);
    orderMaps(doc, c.how);
    EXPECT_EQ(joined(mapNames(doc)), c.order) << c.active;
    EXPECT_EQ(explicitSheets(doc), c.attributes) << c.active;
    EXPECT_EQ(sheetOfEachObject(doc), before) << "every object stays on its sheet: " << c.order;
    EXPECT_EQ(doc.activeMap(), c.active) << "the active GenoMap stays";
  }
}

TEST(GenoMaps, SortingByNameOrdersNumbersByValueAndBySizeKeepsTies) {
  struct Case {
    std::vector<std::string> maps;
    MapOrder how;
    const char* order;
  } cases[] = {
      {{"GenoMap10", "GenoMap9", "GenoMap2"}, MapOrder::name, "GenoMap2 GenoMap9 GenoMap10"},
      {{"b", "B", "a"}, MapOrder::name, "a b B"},
      {{"Small", "Empty", "Large", "Also empty"}, MapOrder::size, "Large Small Empty Also empty"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = mapsNamed(c.maps);
    // Two people on Large, one on Small.
    XmlElement& people = doc.coll("Individuals");
    for (const char* map : {"Large", "Small", "Large"})
      people.append(makeElement("Individual", {{"ID", "ind" + std::to_string(people.kids.size() + 1)}},
                                makeElement("Position", {{"GenoMap", map}}, "0,0")));
    orderMaps(doc, c.how);
    EXPECT_EQ(joined(mapNames(doc)), c.order);
  }
}

TEST(GenoMaps, ReorderingKeepsTheTextBetweenTheGenoMaps) {
  GenogramDocument doc = sheets();
  orderMaps(doc, MapOrder::name);
  std::string maps;
  appendXml(maps, *firstChild(doc.root.get(), "GenoMaps"));
  EXPECT_EQ(maps,
            "<GenoMaps>\n<GenoMap Name=\"Attic\" Zoom=\"100\" Position=\"0,0\"/>\n"
            "<GenoMap Name=\"Home\" Zoom=\"100\" Position=\"0,0\"/>\n"
            "<GenoMap Name=\"Work\" Zoom=\"100\" Position=\"0,0\"/>\n</GenoMaps>");
}

TEST(GenoMaps, DeletingAGenoMapDeletesOnlyWhatLiesOnIt) {
  struct Case {
    const char* name;
    const char* active;  // before
    const char* activeAfter;
    const char* people;  // the IDs of the individuals left
    const char* names;
  } cases[] = {
      {"Work", "Work", "Home", "ind00001 ind00002 ind00003 ind00006 ind00007", "Home Attic"},
      {"Home", "Home", "Work", "ind00004 ind00005 ind00006", "Work Attic"},
      {"Attic", "Home", "Home", "ind00001 ind00002 ind00003 ind00004 ind00005 ind00007", "Home Work"},
  };
  for (const Case& c : cases) {
    GenogramDocument doc = sheets();
    doc.activeMap(c.active);
    std::map<std::string, std::string> kept;
    for (const auto& [key, sheet] : sheetOfEachObject(doc))
      if (sheet != c.name) kept[key] = sheet;
    deleteMap(doc, c.name);
    EXPECT_EQ(test::idsOf(doc.individuals()), c.people) << c.name;
    EXPECT_EQ(joined(mapNames(doc)), c.names) << c.name;
    EXPECT_EQ(doc.activeMap(), c.activeAfter) << c.name;
    // Keys of the tag#index kind shift when earlier objects go; compare by sheet counts then.
    std::map<std::string, int> keptPerSheet, leftPerSheet;
    for (const auto& [key, sheet] : kept) ++keptPerSheet[sheet];
    for (const auto& [key, sheet] : sheetOfEachObject(doc)) ++leftPerSheet[sheet];
    EXPECT_EQ(leftPerSheet, keptPerSheet) << "everything on the other sheets stays there: " << c.name;
  }
  GenogramDocument doc = sheets();
  deleteMap(doc, "Work");
  EXPECT_EQ(doc.families().size(), 1u) << "fam2 of Dora and Erik went with them";
  EXPECT_EQ(doc.links().size(), 3u) << "their links too";
  EXPECT_EQ(doc.households().size(), 0u);
  EXPECT_EQ(doc.specialSymbols().size() + doc.secrets().size(), 0u);
}

TEST(GenoMaps, TheOnlyGenoMapCannotBeDeleted) {
  for (const std::vector<std::string>& names : {std::vector<std::string>{"Only"}, std::vector<std::string>{}}) {
    GenogramDocument doc = mapsNamed(names);
    doc.coll("Individuals").append(makeElement("Individual", {{"ID", "ind1"}}, makeElement("Position", {}, "0,0")));
    const std::string before = doc.toXml();
    deleteMap(doc, doc.activeMap());
    EXPECT_EQ(doc.toXml(), before);
  }
  GenogramDocument doc = sheets();
  const std::string before = doc.toXml();
  deleteMap(doc, "Nowhere");
  EXPECT_EQ(doc.toXml(), before) << "a name that is no GenoMap";
}

}  // namespace
}  // namespace rw
