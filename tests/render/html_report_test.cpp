// The HTML report: the page line by line, its rows and links, its edge cases (no people, two
// partner families, hyperlinked copies, broken families, label objects) and the escaping of every
// text taken from the document or the user.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services.h"
#include "render/html_report.h"

namespace rw {
namespace {

// Splits on every '\n' and keeps the piece after the last one, so a page with n line feeds gives n
// + 1 entries, an empty text gives one empty entry, and a section that writes nothing but still
// ends its line stays as an empty entry at a fixed index.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t feed = text.find('\n', start);
    // With no further feed the length is npos, which takes the rest of the text as the final line.
    lines.push_back(text.substr(start, feed == std::string::npos ? std::string::npos : feed - start));
    if (feed == std::string::npos) return lines;
    start = feed + 1;
  }
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Passing an explicit time stamp keeps every page the same from run to run; empty phrases leave
// every heading at its default, and the render options stay at their defaults.
std::string report(const GenogramDocument& doc, std::string_view title = "Family", const UserPhrases& phrases = {},
                   std::string_view timeStamp = "1 May 2026, 10:00") {
  return htmlReport(doc, title, RenderOptions{}, phrases, timeStamp);
}

// The parser turns the XML entities into the raw name, and the report must escape it again, so
// this escaped form is what every row, link and partner cell for ind1 should show.
const std::string kAnn = "Ann &lt;A&amp;B&gt;";

// Two GenoMaps (one without people), a woman with two partner families, a hyperlinked copy, a
// couple without partners, a broken couple naming people that do not exist, legend objects, and
// texts holding markup.
GenogramDocument edgeCases() {
  // ind6 is a hyperlinked copy of Dora (ind4) and is a partner in fam3, ind8 and fam6 are label
  // objects, ind9 has no data at all, fam4 has a child but no partners, and fam5 names a missing
  // person and an id holding markup. Ann is a partner in fam1 and fam2. One emotional link has no
  // kind, and one social link has no Connection.
  return GenogramDocument::parse(
      "<GenoPro><GenoMaps><GenoMap Name=\"Main &amp; &lt;1&gt;\"/><GenoMap Name=\"Empty\"/></GenoMaps><Individuals>"
      "<Individual ID=\"ind1\"><Name><Display>Ann &lt;A&amp;B&gt;</Display></Name><Gender>F</Gender>"
      "<Birth><Date>1 Jan 1900</Date><Place>Oslo &amp; Bergen</Place></Birth><Occupation>Doctor</Occupation>"
      "<Comment>line &lt;1&gt;\nline 2</Comment><Position>0,0</Position></Individual>"
      "<Individual ID=\"ind2\"><Name><Display>Bob</Display></Name><Gender>M</Gender><Position>80,0</Position></Individual>"
      "<Individual ID=\"ind3\"><Name><Display>Carl</Display></Name><Gender>M</Gender><IsDead>Y</IsDead>"
      "<Position>-80,0</Position></Individual>"
      "<Individual ID=\"ind4\"><Name><Display>Dora</Display></Name><Gender>F</Gender>"
      "<Death><Date>2001</Date></Death><Position>40,-100</Position></Individual>"
      "<Individual ID=\"ind5\"><Name><Display>Eve</Display></Name><GenderIdentity>NonBinary</GenderIdentity>"
      "<Position>-40,-100</Position></Individual>"
      "<Individual ID=\"ind6\" IndividualInternalHyperlink=\"ind4\"><Position>200,0</Position></Individual>"
      "<Individual ID=\"ind7\"><Name><Display>Finn</Display></Name><Gender>P</Gender><Position>280,0</Position></Individual>"
      "<Individual ID=\"ind8\" IsLabel=\"Y\"><Name><Display>Legend</Display></Name><Position>500,0</Position></Individual>"
      "<Individual ID=\"ind9\"/>"
      "</Individuals><Families>"
      "<Family ID=\"fam1\"><Relation>Marriage</Relation></Family>"
      "<Family ID=\"fam2\"><Relation>LegalCohabitation</Relation></Family>"
      "<Family ID=\"fam3\"/><Family ID=\"fam4\"/><Family ID=\"fam5\"/>"
      "<Family ID=\"fam6\" IsLabel=\"Y\"><Relation>Divorce</Relation></Family>"
      "</Families><PedigreeLinks>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind1\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind2\"/>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam1\" Individual=\"ind4\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind3\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam2\" Individual=\"ind1\"/>"
      "<PedigreeLink PedigreeLink=\"Adopted\" Family=\"fam2\" Individual=\"ind5\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam3\" Individual=\"ind6\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam3\" Individual=\"ind7\"/>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam4\" Individual=\"ind7\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam5\" Individual=\"ind404\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam5\" Individual=\"ind2\"/>"
      "<PedigreeLink PedigreeLink=\"Biological\" Family=\"fam5\" Individual=\"&lt;b&gt;x\"/>"
      "<PedigreeLink PedigreeLink=\"Parent\" Family=\"fam6\" Individual=\"ind8\"/>"
      "</PedigreeLinks><EmotionalRelationships>"
      "<EmotionalRelationship EmotionalLink=\"Hostile\" Entity1=\"ind1\" Entity2=\"ind2\"/>"
      "<EmotionalRelationship EmotionalLink=\"Love\" Entity1=\"ind8\" Entity2=\"ind1\"/>"
      "<EmotionalRelationship Entity1=\"ind2\" Entity2=\"ind404\"/>"
      "</EmotionalRelationships><SocialRelationships>"
      "<SocialRelationship Entity1=\"ind3\" Entity2=\"ind4\"/>"
      "<SocialRelationship Connection=\"LivesWith\" Entity1=\"ind1\" Entity2=\"ind6\"/>"
      "</SocialRelationships></GenoPro>");
}

// The page keeps a fixed shape: ten head and style lines, then the heading and meta line, all maps
// on one line, then one line each for the individuals, families and relationships tables, then the
// closing tags.
TEST(HtmlReport, IsWrittenLineByLine) {
  const GenogramDocument doc = GenogramDocument::parse(
      "<GenoPro><Individuals><Individual ID=\"ind1\"><Name><Display>Ann</Display></Name><Gender>F</Gender>"
      "<Position>0,0</Position></Individual></Individuals></GenoPro>");
  const std::vector<std::string> lines = linesOf(report(doc));
  // The size is asserted first, so a short page fails here instead of indexing past the end of the
  // vector.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0],
            "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
            "content=\"width=device-width,initial-scale=1\">");
  EXPECT_EQ(lines[1],
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
            "style-src 'unsafe-inline'\">");
  EXPECT_EQ(lines[2], "<title>Family</title><style>");
  EXPECT_EQ(lines[3],
            "body{font:14px/1.45 system-ui,-apple-system,\"Segoe UI\",Arial,sans-serif;color:#17171c;margin:0 auto;"
            "max-width:1200px;padding:24px 16px}");
  EXPECT_EQ(lines[4], "h1{margin:0 0 4px}h2{margin:28px 0 10px;font-size:18px}.meta{color:#666;margin:0 0 20px}");
  EXPECT_EQ(lines[5], ".map svg{width:100%;height:auto;border:1px solid #ddd;border-radius:8px}");
  EXPECT_EQ(lines[6],
            "table{border-collapse:collapse;width:100%;font-size:13px}th,td{text-align:left;vertical-align:top;"
            "padding:6px 8px;border-bottom:1px solid #e5e5ea}");
  EXPECT_EQ(lines[7], "th{background:#f4f5f8;position:sticky;top:0}a{color:#1d4ed8}.wrap{overflow-x:auto}");
  EXPECT_EQ(lines[8], "@media print{.map{page-break-after:always}th{position:static}}");
  EXPECT_EQ(lines[9], "</style></head><body>");
  // The count is printed without plural handling, so one person reads "1 people".
  EXPECT_EQ(lines[10],
            "<h1>Family</h1><p class=\"meta\">1 people \xC2\xB7 0 families \xC2\xB7 generated 1 May 2026, 10:00 by "
            "Rootweaver. Confidential: contains personal health information.</p>");
  // The one GenoMap (the document names none: the active one), scaling to the page.
  EXPECT_EQ(lines[11].rfind("<section class=\"map\"><h2>GenoMap1</h2><svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u)
      << lines[11].substr(0, 120);
  // Cuts the text from the start up to the first '>' after "<svg", which is the opening tag only,
  // so width and height attributes on shapes inside the drawing do not affect the next check.
  const std::string svgTag = lines[11].substr(0, lines[11].find('>', lines[11].find("<svg")) + 1);
  EXPECT_TRUE(contains(svgTag, " viewBox=\"")) << svgTag;
  // With only a viewBox on the outer tag, the stylesheet rule width:100%;height:auto decides the
  // drawn size.
  EXPECT_FALSE(contains(svgTag, "width=") || contains(svgTag, "height=")) << svgTag;
  EXPECT_TRUE(lines[11].ends_with("</svg></section>"));
  EXPECT_EQ(lines[12],
            "<h2>Individuals</h2><div class=\"wrap\"><table><thead><tr><th>Name</th><th>Gender</th><th>Birth</th>"
            "<th>Death</th><th>Occupation</th><th>Parents</th><th>Partners</th><th>Children</th><th>Notes</th></tr>"
            "</thead><tbody><tr id=\"ind1\"><td>Ann</td><td>Female</td><td></td><td></td><td></td><td></td><td></td>"
            "<td></td><td></td></tr></tbody></table></div>");
  EXPECT_EQ(lines[13],
            "<h2>Families</h2><div class=\"wrap\"><table><thead><tr><th>Partners</th><th>Relation</th>"
            "<th>Children</th></tr></thead><tbody></tbody></table></div>");
  // A document without relationships leaves this line empty, which keeps the closing tags on the
  // last index.
  EXPECT_EQ(lines[14], "") << "no relationship table without relationships";
  EXPECT_EQ(lines[15], "</body></html>");
}

TEST(HtmlReport, ADocumentWithoutPeopleStillGivesThePage) {
  // The blank document still gives 16 lines, because each missing section keeps its line as an
  // empty string.
  const std::vector<std::string> lines = linesOf(report(GenogramDocument::blank()));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_TRUE(contains(lines[10], ">0 people \xC2\xB7 0 families"));
  // A map is drawn only when it holds an individual, so the blank document leaves the map line
  // empty.
  EXPECT_EQ(lines[11], "") << "no map holds an individual";
  EXPECT_TRUE(lines[12].ends_with("<tbody></tbody></table></div>"));
  EXPECT_TRUE(lines[13].ends_with("<tbody></tbody></table></div>"));
  EXPECT_EQ(lines[14], "");
}

TEST(HtmlReport, PeopleRowsLinkParentsPartnersAndChildren) {
  // Each expected fragment below is searched for on its own. The Eve and unnamed rows check only
  // their first cells.
  const std::string page = report(edgeCases());
  struct Row {
    const char* what;
    std::string markup;
  } rows[] = {
      {"two partner families: the other partner and the children of each",
       "<tr id=\"ind1\"><td>" + kAnn +
           "</td><td>Female</td><td>1 Jan 1900, Oslo &amp; Bergen</td><td></td><td>Doctor</td><td></td>"
           "<td><a href=\"#ind2\">Bob</a>, <a href=\"#ind3\">Carl</a></td>"
           "<td><a href=\"#ind4\">Dora</a>, <a href=\"#ind5\">Eve</a></td><td>line &lt;1&gt;<br>line 2</td></tr>"},
      {"a partner that does not exist and a child id holding markup are plain escaped text",
       "<tr id=\"ind2\"><td>Bob</td><td>Male</td><td></td><td></td><td></td><td></td>"
       "<td><a href=\"#ind1\">" + kAnn + "</a>, ind404</td><td><a href=\"#ind4\">Dora</a>, &lt;b&gt;x</td><td></td></tr>"},
      {"dead without a date",
       "<tr id=\"ind3\"><td>Carl</td><td>Male</td><td></td><td>Deceased</td><td></td><td></td>"
       "<td><a href=\"#ind1\">" + kAnn + "</a></td><td><a href=\"#ind5\">Eve</a></td><td></td></tr>"},
      {"a child; the copy that is a partner elsewhere does not make Dora one",
       "<tr id=\"ind4\"><td>Dora</td><td>Female</td><td></td><td>2001</td><td></td>"
       "<td><a href=\"#ind1\">" + kAnn + "</a>, <a href=\"#ind2\">Bob</a></td><td></td><td></td><td></td></tr>"},
      {"non-binary shows as unknown", "<tr id=\"ind5\"><td>Eve</td><td>Unknown</td>"},
      {"a partner that is a hyperlinked copy links to the real person's row",
       "<tr id=\"ind7\"><td>Finn</td><td>Pet</td><td></td><td></td><td></td><td></td>"
       "<td><a href=\"#ind4\">Dora</a></td><td></td><td></td></tr>"},
      {"no name", "<tr id=\"ind9\"><td>(unnamed)</td><td>Unknown</td>"},
  };
  // The description goes first in the failure message, so a failing case names the edge it covers.
  for (const Row& row : rows) EXPECT_TRUE(contains(page, row.markup)) << row.what << "\n" << row.markup;
  // Copies and labels get no rows, but the label is still drawn in the map with its data-id.
  EXPECT_FALSE(contains(page, "<tr id=\"ind6\"")) << "a hyperlinked copy is no row";
  EXPECT_FALSE(contains(page, "<tr id=\"ind8\"")) << "a legend person is no row";
  EXPECT_TRUE(contains(page, "data-id=\"ind8\"")) << "but the legend is drawn";
}

TEST(HtmlReport, FamilyAndRelationshipRows) {
  // Uses the same document as the people rows, this time split into lines.
  const std::vector<std::string> lines = linesOf(report(edgeCases()));
  ASSERT_EQ(lines.size(), 16u);
  // Seven people are ind1 to ind5, ind7 and ind9 (the copy ind6 and the label ind8 are not
  // counted). Five families are fam1 to fam5 (the label fam6 is not counted).
  EXPECT_TRUE(contains(lines[10], ">7 people \xC2\xB7 5 families \xC2\xB7 ")) << lines[10];
  const std::string bobLink = "<a href=\"#ind2\">Bob</a>", annLink = "<a href=\"#ind1\">" + kAnn + "</a>";
  // fam3's partners ind6 and ind7 show as Dora and Finn because the copy resolves to its real
  // person. A family without a Relation reads Marriage. fam4 has no partners, so its cell holds
  // only the dash bytes. fam5 prints the missing partner id and the markup child as escaped plain
  // text.
  EXPECT_EQ(lines[13],
            "<h2>Families</h2><div class=\"wrap\"><table><thead><tr><th>Partners</th><th>Relation</th>"
            "<th>Children</th></tr></thead><tbody>"
            "<tr><td>" + annLink + " &amp; " + bobLink + "</td><td>Marriage</td><td><a href=\"#ind4\">Dora</a></td></tr>"
            "<tr><td><a href=\"#ind3\">Carl</a> &amp; " + annLink + "</td><td>Legal cohabitation</td>"
            "<td><a href=\"#ind5\">Eve</a></td></tr>"
            "<tr><td><a href=\"#ind4\">Dora</a> &amp; <a href=\"#ind7\">Finn</a></td><td>Marriage</td><td></td></tr>"
            "<tr><td>\xE2\x80\x94</td><td>Marriage</td><td><a href=\"#ind7\">Finn</a></td></tr>"
            "<tr><td>ind404 &amp; " + bobLink + "</td><td>Marriage</td><td>&lt;b&gt;x</td></tr>"
            "</tbody></table></div>");
  // The relationship from the legend person is left out; a missing link is an empty kind.
  EXPECT_EQ(lines[14],
            "<h2>Relationships</h2><div class=\"wrap\"><table><thead><tr><th>From</th><th>Relationships</th>"
            "<th>To</th></tr></thead><tbody>"
            "<tr><td>" + annLink + "</td><td>Hostile</td><td>" + bobLink + "</td></tr>"
            "<tr><td>" + bobLink + "</td><td></td><td>ind404</td></tr>"
            "<tr><td><a href=\"#ind3\">Carl</a></td><td>Other</td><td><a href=\"#ind4\">Dora</a></td></tr>"
            "<tr><td>" + annLink + "</td><td>Lives with</td><td><a href=\"#ind4\">Dora</a></td></tr>"
            "</tbody></table></div>");
}

TEST(HtmlReport, EveryTextIsEscaped) {
  // These phrases cover each case: a replaced heading, an empty value that keeps its default, a
  // phrase holding markup, and a phrase in quotes that replaces the whole confidentiality
  // sentence.
  const UserPhrases phrases{{"Individuals", "Personen"}, {"Families", ""}, {"Notes", "<Notes & more>"},
                            {"Confidential", "\"Private\""}};
  // The title and the time stamp also hold markup, so every text passed in by the caller is tested
  // for escaping.
  const std::string page = report(edgeCases(), "<Fam & Co>", phrases, "<now>");
  const std::vector<std::string> lines = linesOf(page);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[2], "<title>&lt;Fam &amp; Co&gt;</title><style>");
  EXPECT_TRUE(lines[10].starts_with("<h1>&lt;Fam &amp; Co&gt;</h1>"));
  EXPECT_TRUE(contains(lines[10], "generated &lt;now&gt; by Rootweaver. &quot;Private&quot;</p>"));
  // The map section takes its heading from the GenoMap's Name, escaped again after parsing. The
  // map that holds no individuals gets no section.
  EXPECT_TRUE(lines[11].starts_with("<section class=\"map\"><h2>Main &amp; &lt;1&gt;</h2><svg")) << "the map's name";
  EXPECT_FALSE(contains(lines[11], "<h2>Empty</h2>")) << "a GenoMap without individuals has no section";
  EXPECT_TRUE(lines[12].starts_with("<h2>Personen</h2>")) << "a user phrase replaces the default";
  EXPECT_TRUE(contains(lines[12], "<th>&lt;Notes &amp; more&gt;</th>"));
  EXPECT_TRUE(lines[13].starts_with("<h2>Families</h2>")) << "an empty user phrase keeps the default";
  // Nothing taken from the document reaches the page unescaped, in the tables or in the drawing.
  for (std::string_view raw : {"<A&B>", "<b>x", "<1>", "<Fam", "<now>", "<Notes"})
    EXPECT_FALSE(contains(page, raw)) << raw;
}

TEST(HtmlReport, IsTimeStampedByTheLocalTimeService) {
  // Replaces only the clock in the installed platform services; the rest of the services are
  // copied from those already installed.
  struct FixedTime final : platform::LocalTime {
    std::string now() override { return "Tuesday <3pm>"; }
  };
  platform::Services saved = platform::services();
  platform::Services fixed = saved;
  fixed.localTime = std::make_shared<FixedTime>();
  platform::installServices(fixed);
  // Without a time stamp argument, the report asks the local time service, and its answer is
  // escaped like any other text.
  const std::string page = htmlReport(GenogramDocument::blank(), "Family", RenderOptions{}, {});
  // The saved services are restored before the checks run, so the fixed clock does not leak into
  // later tests.
  platform::installServices(saved);
  EXPECT_TRUE(contains(page, "generated Tuesday &lt;3pm&gt; by Rootweaver.")) << linesOf(page)[10];
}

TEST(HtmlReport, PhrasesFallBackToTheirDefaultsAndKeys) {
  // Lookup order: a non-empty user value wins, then the built-in default, and for a key with no
  // default the key itself is returned. There are 16 built-in phrases.
  EXPECT_EQ(reportPhrases().size(), 16u);
  EXPECT_EQ(reportPhrase("Confidential", {}), "Confidential: contains personal health information.");
  EXPECT_EQ(reportPhrase("Relation", {{"Relation", "Beziehung"}}), "Beziehung");
  EXPECT_EQ(reportPhrase("Relation", {{"Relation", ""}}), "Relation");
  EXPECT_EQ(reportPhrase("Unheard", {}), "Unheard");
}

// Only the width and height of the outer svg tag are removed, in either order. The same attributes
// on inner shapes stay, and a tag without them is left unchanged.
TEST(HtmlReport, PicturesLoseOnlyTheirOuterSize) {
  EXPECT_EQ(withoutPictureSize("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" width=\"10\" "
                               "height=\"12\"><rect width=\"5\" height=\"6\"/></svg>"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"5\" height=\"6\"/></svg>");
  EXPECT_EQ(withoutPictureSize("<svg viewBox=\"0 0 1 1\"><rect width=\"5\"/></svg>"),
            "<svg viewBox=\"0 0 1 1\"><rect width=\"5\"/></svg>");
  EXPECT_EQ(withoutPictureSize("<svg height=\"2\" xmlns:xlink=\"x\" width=\"3\" viewBox=\"0 0 3 2\"><g/></svg>"),
            "<svg xmlns:xlink=\"x\" viewBox=\"0 0 3 2\"><g/></svg>")
      << "in either order";
}

}  // namespace
}  // namespace rw
