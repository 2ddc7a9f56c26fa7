// The real GenoPro files with every kind of relationship line, box, household, shape, ink stroke
// and symbol added, exported as pictures in each notation: each picture must be read by librsvg
// (and xmllint, when installed) without a single message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lines_util.h"
#include "model/container.h"
#include "platform/native/native_services.h"
#include "render/export_picture.h"
#include "render/stroke_outline.h"

namespace rw {
namespace {

// The shell's `command -v` exits with status 0 only when the name resolves to a command, and its
// output is discarded. The test uses this to skip when rsvg-convert is absent and to make xmllint
// optional.
bool haveTool(const char* name) { return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0; }

// Runs a command; its exit status and everything it printed.
std::pair<int, std::string> run(const std::string& command) {
  std::string output;
  // Appending 2>&1 sends the tool's error stream into the same pipe, so any warning from
  // rsvg-convert or xmllint lands in output, and the test requires that output to be empty.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  // If the pipe cannot be opened, the status is -1 and the text says so, which makes both later
  // expectations fail with a readable message.
  if (!p) return {-1, "cannot run " + command};
  char buf[512];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  // pclose reports the command's wait status, so 0 means the tool exited normally with status 0.
  return {pclose(p), output};
}

void append(GenogramDocument& doc, std::string_view collection, const std::string& xml) {
  // The fragment is parsed as one element and appended to the end of the named collection.
  doc.coll(collection).append(parseXml(xml));
}

// Adds every decorated object to the first GenoMap, around the people drawn there.
void decorate(GenogramDocument& doc) {
  // Only individuals on the active map that have an ID are collected, each paired with its
  // document position, so every line drawn below has ends on the drawn map.
  std::vector<std::pair<std::string, Point>> people;
  const std::string map = doc.activeMap();
  for (const XmlElement* p : doc.individuals())
    if (doc.onMap(p, map) && !p->attr("ID").empty()) people.emplace_back(std::string(p->attr("ID")), doc.pos(p));
  ASSERT_GE(people.size(), 3u);
  const std::size_t n = people.size();
  std::size_t k = 0;
  // The pairing offset grows each time k wraps past n. With n = 4: k = 0 gives people 0 and 1, k =
  // 3 gives 3 and 0, and k = 4 gives 0 and (4+1+1)%4 = 2.
  for (std::string_view link : emotionalLinkNames()) {
    const auto& a = people[k % n];
    const auto& b = people[(k + 1 + k / n) % n];
    // The escaped '<' in the comment checks that user text reaches the picture escaped.
    std::string inner = "<Comment>x &lt; y</Comment>";
    // Every third link gets one bend point, offset by (+40, −30) from the midpoint of its two
    // people.
    if (k % 3 == 2)
      inner += "<Position><Points>" + formatPoint({(a.second.x + b.second.x) / 2 + 40, (a.second.y + b.second.y) / 2 - 30}) +
               "</Points></Position>";
    if (k % 5 == 4) inner += "<Display Color=\"#336699\"/>";
    append(doc, "EmotionalRelationships", linetest::emotionalRel(a.first, b.first, link, inner));
    ++k;
  }
  // One link runs from a person to the same person, and one runs to the social entity appended
  // just below.
  append(doc, "EmotionalRelationships", linetest::emotionalRel(people[0].first, people[0].first, "Love"));
  append(doc, "EmotionalRelationships", linetest::emotionalRel(people[0].first, "entity00001", "Sulking"));
  const Point base = people[0].second;
  // The entity text holds an escaped ampersand, quotes and a line break character reference, so
  // text escaping and multi-line layout are both exercised.
  append(doc, "SocialEntities",
         "<SocialEntity ID=\"entity00001\"><Position Width=\"120\" Height=\"50\">" +
             formatPoint({base.x - 300, base.y + 200}) +
             "</Position><Text>Church &amp; \"choir\"&#10;<Alignment Horizontal=\"Left\"/></Text></SocialEntity>");
  append(doc, "SocialEntities",
         "<SocialEntity ID=\"entity00002\"><Position>" + formatPoint({base.x - 300, base.y + 100}) +
             "</Position><Pictures Primary=\"pic00001\"/></SocialEntity>");
  append(doc, "Pictures", "<Picture ID=\"pic00001\"><Name>Photo &lt;1&gt;</Name></Picture>");
  // Each pattern code, including the empty one, becomes one social line from entity00001 to a
  // person in turn. Odd indexes get an arrow, and index 3 is a Caretaker.
  const char* patterns[] = {"-", ".", "-.", "-..", "-...", "_", "-*", ".*", "-*.*", "-*.*.*", "-*.*.*.*", "..*", ""};
  std::size_t i = 0;
  for (const char* pattern : patterns) {
    const std::string arrow = i % 2 ? "<Arrow/>" : "";
    append(doc, "SocialRelationships",
           "<SocialRelationship Connection=\"" + std::string(i == 3 ? "Caretaker" : "Member") + "\" Entity1=\"entity00001\" Entity2=\"" +
               people[i % n].first + "\"><Display Pattern=\"" + pattern + "\">" + arrow +
               "<Color Line=\"#804000\"/></Display></SocialRelationship>");
    ++i;
  }
  append(doc, "Labels",
         "<Label><Position Width=\"160\" Height=\"60\">" + formatPoint({base.x + 200, base.y + 200}) +
             "</Position><Text Padding=\"8\">A long label text that wraps over several lines in its box<Alignment "
             "Vertical=\"Top\"/></Text><Display><Color Fill=\"#FFFFFF\" Border=\"#000000\" Text=\"#800000\"/></Display></Label>");
  append(doc, "Households",
         "<Household><Objects>" + people[0].first + "</Objects><Position><Points>" +
             formatPoints({{base.x - 50, base.y + 50}, {base.x + 50, base.y + 50}, {base.x + 50, base.y - 50},
                           {base.x - 50, base.y - 50}}) +
             "</Points></Position><Display Pattern=\".\"><Color Fill=\"#EEFFEE\" Line=\"#008000\"/></Display></Household>");
  // The first and last points are equal, so this shape closes into a triangle.
  append(doc, "Shapes",
         "<Shape><Position><Points>" + formatPoints({{base.x, base.y + 300}, {base.x + 80, base.y + 300}, {base.x + 80, base.y + 260},
                                                      {base.x, base.y + 300}}) +
             "</Points></Position><Display><Color Fill=\"#FFE0E0\" Line=\"#FF0000\"/></Display></Shape>");
  append(doc, "Shapes",
         "<Shape><Position><Points>" + formatPoints({{base.x + 100, base.y + 300}, {base.x + 180, base.y + 320}}) +
             "</Points></Position><Display><Arrow End=\"Y\"/></Display></Shape>");
  // An ink stroke stored as its outline.
  std::vector<StrokeInputPoint> pen;
  // Sixty pen samples run 3 apart along x on a sine wave, with pressure rising from 0.3 to 0.89.
  // The y values are negated here and negated back on the outline, so the stroke is computed with
  // y flipped. For example, s = 0 gives (base.x+200, −(base.y+300)) at pressure 0.3.
  for (int s = 0; s < 60; ++s) pen.push_back({base.x + 200 + s * 3.0, -(base.y + 300) + 20 * std::sin(s / 6.0), 0.3 + s / 100.0});
  StrokeOptions o;
  o.size = 4;
  o.thinning = 0.6;
  o.streamline = 0.45;
  o.simulatePressure = false;
  o.last = true;
  std::vector<Point> outline = strokeOutline(pen, o);
  for (Point& p : outline) p.y = -p.y;
  append(doc, "Shapes", "<Shape Ink=\"Y\"><Position><Points>" + formatPoints(outline) + "</Points></Position></Shape>");
  append(doc, "SpecialSymbols",
         "<SpecialSymbol ID=\"SpecialSymbol00001\" Symbol=\"MultipleCultures\"><Position>" + formatPoint({base.x - 40, base.y}) +
             "</Position></SpecialSymbol>");
  append(doc, "SpecialSymbols",
         "<SpecialSymbol ID=\"SpecialSymbol00002\" Symbol=\"Immigration\" Color=\"#0000FF\"><Position Size=\"X\">" +
             formatPoint({base.x - 80, base.y}) + "</Position></SpecialSymbol>");
  append(doc, "Secrets", "<Secret ID=\"Secret00001\"><Position>" + formatPoint({base.x + 40, base.y}) + "</Position></Secret>");
}

// Each fixture is decorated and then exported in three notations, straight and smooth, for six
// pictures per fixture. Each picture must convert with status 0, print nothing, and give a PNG
// over 1000 bytes.
TEST(PictureInterop, DecoratedFixturesAreReadByLibrsvg) {
  if (!haveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
  const bool xmllint = haveTool("xmllint");
  platform::installNativeServices();
  // The process id keeps concurrent runs from writing into the same directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rw_lines_rsvg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"arpad", "premysl"}) {
    std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name + ".gno", std::ios::binary);
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << name;
    // readContainer reports through a callback; platform::await waits for it, and the extracted
    // XML is parsed into the document.
    GenogramDocument doc = GenogramDocument::parse(platform::await<ContainerText>([&](auto done) { readContainer(bytes, done); }).xml);
    decorate(doc);
    for (Notation n : {Notation::mcgoldrick, Notation::nsgc, Notation::genopro}) {
      for (bool smooth : {false, true}) {
        RenderOptions opts;
        opts.notation = n;
        opts.smooth = smooth;
        const ExportedPicture pic = exportPicture(doc, doc.activeMap(), opts);
        // Each class must appear in the markup, which shows that every decorated kind was actually
        // drawn.
        for (const char* kind : {"obj emo", "obj soc", "obj label", "obj entity", "obj hh", "obj shp", "obj shp ink", "obj sym"})
          EXPECT_TRUE(linetest::contains(pic.svg, std::string("class=\"") + kind + "\"")) << kind;
        // Names such as "arpad-<notation key>-smooth" keep all six outputs of a fixture apart.
        const std::string base = (dir / (std::string(name) + "-" + std::string(notationKey(n)) + (smooth ? "-smooth" : ""))).string();
        std::ofstream(base + ".svg", std::ios::binary) << pic.svg;
        // The paths are single-quoted so the shell passes each one as a single argument.
        const auto [status, messages] = run("rsvg-convert '" + base + ".svg' -o '" + base + ".png'");
        EXPECT_EQ(status, 0) << base << ": " << messages;
        EXPECT_EQ(messages, "") << base;
        EXPECT_GT(std::filesystem::file_size(base + ".png"), 1000u) << base;
        if (xmllint) {
          const auto [lintStatus, lint] = run("xmllint --noout '" + base + ".svg'");
          EXPECT_EQ(lintStatus, 0) << lint;
          EXPECT_EQ(lint, "") << base;
        }
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rw
