/*
 * Checks the XML reader and writer end to end: tables of inputs go through parseXml or tryParseXml
 * and back out through serializeXml, and the fixed declaration is stripped before comparing.
 * Failures must match both in tryParseXml's error string and in the XmlError that parseXml throws.
 * Repairs of damaged text are counted in XmlRepairs and compared through their sentences from
 * describeXmlRepair. Further tests cover the nesting limit, input that stays linear in time,
 * entity decoding and escaping, the text and path helpers that edit a parsed tree, and real
 * fixture files unpacked by readContainer.
 */
#include "../common/markup_of.h"
#include "model/xml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "model/container.h"
#include "model/document.h"
#include "platform/services.h"

namespace rw {
namespace {

// Every serialized document begins with exactly these bytes, so tests cut kDecl.size() bytes off
// the front to compare only the body.
constexpr std::string_view kDecl = "<?xml version='1.0' encoding='UTF-8'?>\n";

// Passes the element's address to the shared test helper; as the tree tests' expectations show,
// the result is the element's markup with no declaration in front.
std::string markup(const XmlElement& e) { return test::markupOf(&e); }

// Reading then writing, without the declaration line.
std::string roundTrip(std::string_view xml) {
  // parseXml throws XmlError on failure, so an input that cannot be read stops the whole table
  // rather than failing one case.
  std::string out = serializeXml(*parseXml(xml));
  // EXPECT rather than ASSERT: a wrong declaration is reported, and the body is still cut off and
  // compared.
  EXPECT_EQ(out.substr(0, kDecl.size()), kDecl);
  return out.substr(kDecl.size());
}

// name feeds SCOPED_TRACE so a failing row can be identified; written is the expected body after
// the declaration.
struct RoundTripCase {
  const char* name;
  std::string input;
  std::string written;
};

// The table records how lenient the reader is. For example, "<a><b></a>x</b>" closes b together
// with a; the "x" and "</b>" then come after the root and are dropped, giving "<a><b/></a>". A
// repeated attribute keeps its first place and its last value, so x='1' y='2' x='3' is written as
// x="3" y="2".
TEST(XmlReadWrite, WritesBackWhatItReads) {
  const RoundTripCase cases[] = {
      {"empty element", "<a/>", "<a/>"},
      {"start and end tag with nothing between", "<a></a>", "<a/>"},
      {"space before the slash", "<a  />", "<a/>"},
      {"attribute order and quotes", "<a z='1' y=\"2\" x = '3'>t</a>", "<a z=\"1\" y=\"2\" x=\"3\">t</a>"},
      {"white space between elements", "<a>\n  <b/>\r\n\t<c>x</c>\n</a>", "<a>\n  <b/>\r\n\t<c>x</c>\n</a>"},
      {"literal > in content", "<a>1 > 0</a>", "<a>1 &gt; 0</a>"},
      {"numeric references to letters", "<a>&#65;&#x42;&#X63;</a>", "<a>ABc</a>"},
      {"reference to a quote in content", "<a>d&#39;Antioche &quot;x&quot;</a>", "<a>d'Antioche \"x\"</a>"},
      {"predefined entities", "<a>&lt;&gt;&amp;&apos;</a>", "<a>&lt;&gt;&amp;'</a>"},
      {"entities decoded once", "<a>&amp;lt;</a>", "<a>&amp;lt;</a>"},
      {"unknown, upper-case and lone ampersands kept", "<a>&AMP; &foo; & &#; &#x; &a&amp;</a>",
       "<a>&amp;AMP; &amp;foo; &amp; &amp;#; &amp;#x; &amp;a&amp;</a>"},
      {"attribute escaping", "<a t=\"&quot;'&lt;&amp;>\" u='\"'/>", "<a t=\"&quot;&#39;&lt;&amp;&gt;\" u=\"&quot;\"/>"},
      {"line breaks and tabs in attributes kept", "<a t='x\ny\tz'/>", "<a t=\"x\ny\tz\"/>"},
      {"repeated attribute keeps its first place", "<a x='1' y='2' x='3'/>", "<a x=\"3\" y=\"2\"/>"},
      {"names with prefixes and punctuation", "<x:a-b.c_d x:e='1'/>", "<x:a-b.c_d x:e=\"1\"/>"},
      {"leading BOM, declaration, comment and trailing space dropped",
       "\xEF\xBB\xBF<?xml version='1.0'?>\r\n<!-- c --><a/>\n  ", "<a/>"},
      {"processing instruction over lines and comment inside",
       "<a><?pi\nx?><!-- one\n -- two --></a>", "<a/>"},
      {"texts outside the root dropped", "x<a/>y", "<a/>"},
      {"unclosed elements accepted", "<a><b>x", "<a><b>x</b></a>"},
      {"an end tag closes its element and those left open inside it", "<a><b></a>x</b>", "<a><b/></a>"},
      {"end tags naming no open element are ignored", "<a></b>x<c></d></c></a>", "<a>x<c/></a>"},
      {"end tag with attributes", "<a><b></b x='1'>y</a>", "<a><b/>y</a>"},
      {"CDATA is not recognised", "<a><![CDATA[x & y]]></a>", "<a>![CDATA[x &amp; y]]&gt;</a>"},
      {"document type is not recognised", "<a><!DOCTYPE a></a>", "<a>!DOCTYPE a&gt;</a>"},
      {"blank after <", "<a>< b></a>", "<a> b&gt;</a>"},
      {"attribute without value dropped", "<a><b c></b></a>", "<a><b/></a>"},
      {"attribute without quotes dropped", "<a><b c=1/></a>", "<a><b/></a>"},
      {"attribute without white space before it dropped", "<a><b c='1'd='2'/></a>", "<a><b c=\"1\"/></a>"},
      {"unclosed attribute value dropped", "<a><b c='1/></a>", "<a><b/></a>"},
      {"damaged attribute between sound ones", "<a x='1' y z='2'/>", "<a x=\"1\" z=\"2\"/>"},
      {"name followed by junk is no tag", "<a><b\xFF x='1'/></a>", "<a>b\xFF x='1'/&gt;</a>"},
      {"damaged attribute before a < is no tag", "<a><b c <d/></a>", "<a>b c <d/></a>"},
      {"unclosed comment", "<a><!-- x</a>", "<a>!-- x</a>"},
      {"comment closing needs its own dashes", "<a><!---></a>", "<a>!---&gt;</a>"},
      {"unclosed processing instruction", "<a><? x</a>", "<a>? x</a>"},
      {"two < in a row", "<a><<b/></a>", "<a><b/></a>"},
      {"quotes in attribute values may hold < and >", "<a t='<b>'/>", "<a t=\"&lt;b&gt;\"/>"},
      {"no-break space separates attributes", "<a\xC2\xA0x='1'/>", "<a x=\"1\"/>"},
      {"surrogate code point becomes the replacement character", "<a>&#xD800;</a>", "<a>\xEF\xBF\xBD</a>"},
      {"largest code point", "<a>&#x10FFFF;&#1114111;</a>", "<a>\xF4\x8F\xBF\xBF\xF4\x8F\xBF\xBF</a>"},
      {"non-ASCII text kept", "<a n='Árpád'>Ефросинья</a>", "<a n=\"Árpád\">Ефросинья</a>"},
      {"stray end tag at the very end", "<a/></b>", "<a/>"},
      {"stray end tag followed by a line break", "<a/></b>\n", "<a/>"},
      {"stray end tag before the root", "</x><a/>", "<a/>"},
      {"stray end tag then comments and more end tags", "<a/></b></c><!--x--><?y?>", "<a/>"},
      // Reading in place rewrites the bytes it has read (a reference shrinks to its character, a
      // NUL goes where a text or value ended); none of that may reach a name, a later value or the
      // next tag.
      {"reference last in a text, before a tag", "<a>x&lt;<b/>y&amp;</a>", "<a>x&lt;<b/>y&amp;</a>"},
      {"reference first in a text", "<a>&gt;x</a>", "<a>&gt;x</a>"},
      {"references only", "<a>&amp;&amp;&amp;</a>", "<a>&amp;&amp;&amp;</a>"},
      {"reference last in a value, next attribute right after", "<a x='1&amp;' y=\"&quot;2\"/>",
       "<a x=\"1&amp;\" y=\"&quot;2\"/>"},
      {"value of references shrinking to nothing visible", "<a x='&#32;&#32;'/>", "<a x=\"  \"/>"},
      {"four-byte character from a long reference", "<a v='&#x0001F600;'>&#128512;</a>",
       "<a v=\"\xF0\x9F\x98\x80\">\xF0\x9F\x98\x80</a>"},
      {"empty values", "<a x='' y=\"\"/>", "<a x=\"\" y=\"\"/>"},
      {"a quote of the other kind inside a value", "<a x=\"it's\" y='say \"hi\"'/>",
       "<a x=\"it&#39;s\" y=\"say &quot;hi&quot;\"/>"},
      {"text at the very end of the input, with a reference", "<a>x&amp;y", "<a>x&amp;y</a>"},
      {"text at the very end of the input", "<a><b>tail", "<a><b>tail</b></a>"},
      {"tag names near the end of the input", "<a><bc/></a>", "<a><bc/></a>"},
      {"long names that share their first sixteen bytes",
       "<r><abcdefghijklmnopX/><abcdefghijklmnopY/><abcdefghijklmnopX/></r>",
       "<r><abcdefghijklmnopX/><abcdefghijklmnopY/><abcdefghijklmnopX/></r>"},
      {"names of eight and sixteen bytes", "<abcdefgh abcdefghijklmnop='1'><abcdefgh/></abcdefgh>",
       "<abcdefgh abcdefghijklmnop=\"1\"><abcdefgh/></abcdefgh>"},
      {"a repeated attribute whose later value was decoded", "<a x='1' x='&lt;2'/>", "<a x=\"&lt;2\"/>"},
      {"single entries of every kind", "<a><b>t</b><c><d/></c><e>&amp;</e></a>", "<a><b>t</b><c><d/></c><e>&amp;</e></a>"},
  };
  // EXPECT_EQ lets every row run even after one fails, and the trace names the row that failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(roundTrip(c.input), c.written);
  }
}

TEST(XmlReadWrite, KeepsTextEntriesAsRead) {
  auto a = parseXml("<a>x<b/>y &amp; z</a>");
  // The kids vector mixes text entries and element entries in document order. References are
  // decoded in the stored text ("y & z") and escaped again only when writing.
  ASSERT_EQ(a->kids.size(), 3u);
  EXPECT_EQ(a->kids[0].text, "x");
  EXPECT_EQ(a->kids[1].element->tag, "b");
  EXPECT_EQ(a->kids[2].text, "y & z");
  // An element holding only an empty text is written with a start and an end tag.
  auto e = makeElement("e", {}, "");
  // Because "<a></a>" reads back as "<a/>", the reader stores no empty text entry. makeElement
  // with "" does store one, and the writer then uses a start tag and an end tag.
  EXPECT_EQ(serializeXml(*e), std::string(kDecl) + "<e></e>");
}

// message must match exactly, both in the result's error field and in the exception's what().
struct FailureCase {
  const char* name;
  std::string input;
  std::string message;
};

// When no document element can be seen, the error is "Empty XML". A reference beyond U+10FFFF
// fails even in text outside the root, which is decoded before it is dropped. Any element after
// the root is closed fails the read: "<a/></b>" alone is only a stray tag, but "<a/></b><c/>" is
// refused.
TEST(XmlReadWrite, FailsWithClearMessages) {
  const std::string range = "Invalid character reference: code point beyond U+10FFFF";
  const std::string afterDocument = "Damaged XML: elements follow the end of the document element and cannot be kept";
  const FailureCase cases[] = {
      {"empty text", "", "Empty XML"},
      {"only a comment", "<!-- nothing -->", "Empty XML"},
      {"only text", "just text &amp; more", "Empty XML"},
      {"only a declaration", "<?xml version='1.0'?>", "Empty XML"},
      {"only an end tag", "</a>", "Empty XML"},
      {"UTF-16 text has no element the reader can see", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "Empty XML"},
      {"hexadecimal reference beyond U+10FFFF", "<a>&#x110000;</a>", range},
      {"decimal reference beyond U+10FFFF", "<a>&#1114112;</a>", range},
      {"huge reference", "<a>&#99999999999999999999999999;</a>", range},
      {"reference beyond U+10FFFF in an attribute", "<a b='&#x7FFFFFFF;'/>", range},
      {"reference beyond U+10FFFF outside the root", "&#x110000;<a/>", range},
      {"a second document element", "<a/><b/>", afterDocument},
      {"stray end tag followed by an element", "<a/></b><c/>", afterDocument},
      {"the root closed early by its own end tag", "<a><b/></a><c/></a>", afterDocument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // tryParseXml reports failure through its result rather than by throwing: a null root together
    // with the message.
    XmlParseResult r = tryParseXml(c.input);
    EXPECT_EQ(r.root, nullptr);
    EXPECT_EQ(r.error, c.message);
    // parseXml must throw XmlError carrying the same message. If it returns normally, ADD_FAILURE
    // records that; any other exception type would escape the test.
    try {
      parseXml(c.input);
      ADD_FAILURE() << "no exception";
    } catch (const XmlError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

using Repairs = std::vector<std::pair<XmlRepair, std::size_t>>;

// Joins the sentence for every kind with a nonzero count, in enum index order, each followed by ";
// ". Comparing two of these strings therefore compares the counts of all kinds at once, and an
// empty string means no repairs. The loop casts each index 0..kXmlRepairKinds-1 to XmlRepair.
std::string describe(const XmlRepairs& repairs) {
  std::string out;
  for (std::size_t k = 0; k < kXmlRepairKinds; ++k)
    if (repairs.counts[k]) out += describeXmlRepair(static_cast<XmlRepair>(k), repairs.counts[k]) + "; ";
  return out;
}

// repairs lists (kind, count) pairs; an empty list means the text must need no repair at all.
struct RepairCase {
  const char* name;
  std::string input;
  std::string written;
  Repairs repairs;
};

// Damaged text keeps every element it holds, and the reader counts what it mended.
TEST(XmlRepairs, DamageIsMendedAndCounted) {
  using enum XmlRepair;
  // Example of two repairs from one flaw: in "<r><Date>1</Date\n<Place>…", the end tag runs into
  // the line break, so it is kept as text "1/Date\n" (unreadableMarkup). Date therefore stays
  // open, Place nests inside it, and </r> closes Date as well (unclosedElement). In the
  // Individuals case, </Individual> closes the unclosed Name, so the second person stays a sibling
  // of the first.
  const RepairCase cases[] = {
      {"well-formed text needs no repair",
       "<?xml version='1.0'?>\n<!-- c --><a x='1'>\n <b/>t<c>&amp;</c>\n</a>\n", "<a x=\"1\">\n <b/>t<c>&amp;</c>\n</a>",
       {}},
      {"mistyped declaration alone", "<xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GenoPro><Individuals/></GenoPro>",
       "<GenoPro><Individuals/></GenoPro>", {{mistypedDeclaration, 1}}},
      {"mistyped declaration without its last question mark", "<XML version='1.0'>\n<a/>", "<a/>",
       {{mistypedDeclaration, 1}}},
      {"an element named xml inside the document stays", "<a><xml version='1'/></a>", "<a><xml version=\"1\"/></a>", {}},
      {"missing end tag does not nest the next people",
       "<Individuals><Individual ID='i1'><Name>A<Position>0,0</Position></Individual>"
       "<Individual ID='i2'><Name>B</Name></Individual></Individuals>",
       "<Individuals><Individual ID=\"i1\"><Name>A<Position>0,0</Position></Name></Individual>"
       "<Individual ID=\"i2\"><Name>B</Name></Individual></Individuals>",
       {{unclosedElement, 1}}},
      {"end tags of names never opened", "</x><r></y><a/></z>t</r></w>", "<r><a/>t</r>", {{strayEndTag, 4}}},
      {"end tag damaged by a blank", "<r><Death><Date>1</Date></ Death><Comment>c</Comment></r>",
       "<r><Death><Date>1</Date></Death><Comment>c</Comment></r>", {{damagedEndTag, 1}}},
      {"end tag damaged by an invalid byte", "<r><Date>1</Da\xFFte><Place>p</Place></r>",
       "<r><Date>1</Date><Place>p</Place></r>", {{damagedEndTag, 1}}},
      {"end tag damaged after its name", "<r><Date>1</Date\xEF\xBF\xBD><Place>p</Place></r>",
       "<r><Date>1</Date><Place>p</Place></r>", {{damagedEndTag, 1}}},
      {"damaged end tag that runs into the next line is text", "<r><Date>1</Date\n<Place>p</Place></r>",
       "<r><Date>1/Date\n<Place>p</Place></Date></r>", {{unreadableMarkup, 1}, {unclosedElement, 1}}},
      {"start tag with a damaged attribute", "<r><Individual ID=\"ind00009\" ID><Name>x</Name></Individual></r>",
       "<r><Individual ID=\"ind00009\"><Name>x</Name></Individual></r>", {{damagedAttribute, 1}}},
      {"text cut short", "<a><b>x", "<a><b>x</b></a>", {{unclosedAtEnd, 2}}},
      {"markup the reader does not know", "<a><![CDATA[x]]><<b/></a>", "<a>![CDATA[x]]&gt;<b/></a>",
       {{unreadableMarkup, 2}}},
      {"text after the document", "<a/>\n</a>junk\n", "<a/>", {{strayEndTag, 1}, {textAfterDocument, 1}}},
      {"white space and a document type around the document are no damage", "<!DOCTYPE a>\n<a/>\n\t", "<a/>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XmlParseResult r = tryParseXml(c.input);
    // ASSERT so that a null root is never dereferenced below; the reader's error is streamed into
    // the failure message.
    ASSERT_NE(r.root, nullptr) << r.error;
    EXPECT_EQ(serializeXml(*r.root).substr(kDecl.size()), c.written);
    XmlRepairs expected;
    // The expected tally is built with the same note calls the reader uses, then compared through
    // describe so that every kind is checked.
    for (auto [kind, count] : c.repairs) expected.note(kind, count);
    EXPECT_EQ(describe(r.repairs), describe(expected));
    // any() must be true exactly when the row lists repairs.
    EXPECT_EQ(r.repairs.any(), !c.repairs.empty());
    // What was repaired is written as well-formed text that needs no repair.
    EXPECT_FALSE(tryParseXml(serializeXml(*r.root)).repairs.any());
  }
}

// The document of a user's report: a mistyped declaration, a person's start tag missing and no
// line break at the end. Every person, family and link that is whole survives, and the fields of
// the person without a start tag stay inside Individuals.
TEST(XmlRepairs, ReportedDocumentKeepsFamiliesAndLinks) {
  // The second person has no start tag, so its </Individual> matches no open element and is
  // counted as one stray end tag. Its Name and Position stay children of Individuals. Everything
  // is closed at the end, so nothing is counted as unclosed.
  const std::string text =
      "<xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GenoPro>\n<Individuals>\n"
      "<Individual ID=\"ind1\"><Name>A</Name><Position>0,0</Position></Individual>\n"
      "<Name>B</Name><Position>100,0</Position></Individual>\n"
      "<Individual ID=\"ind3\"><Name>C</Name><Position>200,0</Position></Individual>\n"
      "</Individuals>\n<Families><Family ID=\"fam1\"><Position>50,0</Position></Family></Families>\n"
      "<PedigreeLinks><PedigreeLink PedigreeLink=\"Parent\" Family=\"fam1\" Individual=\"ind1\"/></PedigreeLinks>\n"
      "</GenoPro>";
  XmlRepairs repairs;
  // Passing a pointer makes parse fill in the repair counts as it reads.
  GenogramDocument doc = GenogramDocument::parse(text, &repairs);
  EXPECT_EQ(doc.root->tag, "GenoPro");
  std::vector<std::string> ids;
  // individuals() yields only the people with a start tag, so the fields left loose in Individuals
  // do not appear: the IDs are ind1 and ind3.
  for (XmlElement* person : doc.individuals()) ids.emplace_back(person->attr("ID"));
  EXPECT_EQ(ids, (std::vector<std::string>{"ind1", "ind3"}));
  ASSERT_EQ(doc.families().size(), 1u);
  ASSERT_EQ(doc.links().size(), 1u);
  EXPECT_EQ(doc.links()[0]->attr("Family"), "fam1");
  std::vector<std::string> inIndividuals;
  // childElements lists every child element in document order, the loose Name and Position
  // included.
  for (XmlElement* e : childElements(firstChild(doc.root.get(), "Individuals"))) inIndividuals.push_back(e->tag);
  EXPECT_EQ(inIndividuals, (std::vector<std::string>{"Individual", "Name", "Position", "Individual"}));
  // The two sentences appear in enum index order, which puts the declaration repair before the
  // stray end tag.
  EXPECT_EQ(describe(repairs), "the XML declaration at the start was mistyped and was read as a declaration; "
                               "1 end tag that matches no open element was ignored; ");
}

// describeXmlRepair chooses singular or plural wording from the count and places the number where
// the sentence needs it. For textAfterDocument, the sentence for a count of 1 contains no number.
TEST(XmlRepairs, Sentences) {
  const struct {
    XmlRepair kind;
    std::size_t count;
    const char* sentence;
  } cases[] = {
      {XmlRepair::damagedAttribute, 1, "1 damaged attribute was dropped"},
      {XmlRepair::damagedAttribute, 3, "3 damaged attributes were dropped"},
      {XmlRepair::damagedEndTag, 2, "2 damaged end tags were read as the end of the innermost element"},
      {XmlRepair::strayEndTag, 1, "1 end tag that matches no open element was ignored"},
      {XmlRepair::unclosedElement, 1, "1 element without its end tag was closed with the element around it"},
      {XmlRepair::unclosedElement, 5, "5 elements without their end tags were closed with the element around them"},
      {XmlRepair::unclosedAtEnd, 1, "the text ends while 1 element is still open: it may be cut short"},
      {XmlRepair::unreadableMarkup, 2, "2 pieces of unreadable markup were kept as text"},
      {XmlRepair::textAfterDocument, 1, "text after the end of the document was dropped"},
  };
  for (const auto& c : cases) EXPECT_EQ(describeXmlRepair(c.kind, c.count), c.sentence);
}

// kMaxXmlDepth unclosed start tags are still accepted, with repairs. One more is refused outright,
// with no root and a fixed message.
TEST(XmlReadWrite, RefusesExcessiveNesting) {
  // Builds depth start tags and no end tags, so the nesting depth equals the argument.
  auto nested = [](std::size_t depth) {
    std::string s;
    for (std::size_t i = 0; i < depth; ++i) s += "<a>";
    return s;
  };
  EXPECT_NE(tryParseXml(nested(kMaxXmlDepth)).root, nullptr);
  XmlParseResult deep = tryParseXml(nested(kMaxXmlDepth + 1));
  EXPECT_EQ(deep.root, nullptr);
  EXPECT_EQ(deep.error, "Malformed XML: elements are nested too deeply");
  // Empty-element tags do not nest.
  std::string flat = "<r>";
  // 5000 empty-element tags side by side never nest deeper than one level under r.
  for (int i = 0; i < 5000; ++i) flat += "<a/>";
  EXPECT_NE(tryParseXml(flat).root, nullptr);
}

TEST(XmlReadWrite, LinearOnUnclosedMarkup) {
  // Many openings without their closings must not make the reader quadratic; with 200,000 of
  // each a quadratic reader would take minutes.
  std::string s = "<r>";
  // Each piece opens a processing instruction, a comment and two quoted attribute values, and none
  // of them is ever closed.
  for (int i = 0; i < 200000; ++i) s += "<?<!--<a b='<a b=\"";
  auto r = parseXml(s);
  EXPECT_EQ(r->tag, "r");
  // All the unclosed markup ends up as text of r rather than being lost.
  EXPECT_FALSE(textOf(r.get()).empty());
  // Stray end tags under the deepest nesting: looking for each name down the whole stack would
  // make a million of them take minutes.
  std::string deep;
  // The stack is filled to the deepest depth the reader accepts, so every stray end tag that
  // follows names no open element.
  for (std::size_t i = 0; i < kMaxXmlDepth; ++i) deep += "<a>";
  for (int i = 0; i < 1000000; ++i) deep += "</b>";
  XmlParseResult stray = tryParseXml(deep);
  ASSERT_NE(stray.root, nullptr);
  // count() gives the tally for one kind; each stray end tag is counted separately.
  EXPECT_EQ(stray.repairs.count(XmlRepair::strayEndTag), 1000000u);
}

struct EntityCase {
  std::string in;
  std::string decoded;
};

// Only the predefined entities and numeric references are decoded, each once. "&amp;amp;" yields
// "&amp;", and "&#0065;" yields "A" despite its leading zeros. Case variants such as "&Amp;",
// unknown names, lone ampersands, "&;" and a signed number like "&#-1;" are kept literally. A code
// point beyond U+10FFFF throws XmlError instead.
TEST(XmlText, DecodesAndEscapes) {
  const EntityCase cases[] = {
      {"a &lt; b", "a < b"},       {"&#x41;&#65;", "AA"},      {"&amp;amp;", "&amp;"},
      {"&Amp;", "&Amp;"},           {"&nbsp;", "&nbsp;"},        {"x & y;", "x & y;"},
      {"&#x20AC;", "\xE2\x82\xAC"}, {"&#128512;", "\xF0\x9F\x98\x80"}, {"&#0065;", "A"},
      {"&;", "&;"},                 {"&#-1;", "&#-1;"},          {"end &", "end &"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeEntities(c.in), c.decoded) << c.in;
  EXPECT_THROW(decodeEntities("&#x110000;"), XmlError);
  // escapeText leaves both quote kinds alone. escapeAttr also escapes '"' as &quot; and the single
  // quote as &#39;, and it keeps a line break as it is.
  EXPECT_EQ(escapeText("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d\"e'f");
  EXPECT_EQ(escapeAttr("a&b<c>d\"e'f\n"), "a&amp;b&lt;c&gt;d&quot;e&#39;f\n");
}

// textOf joins only the direct text entries, ignoring text inside child elements, and trims white
// space at both ends, including multi-byte white space such as the no-break space. Inner spacing
// is kept: " x <b/> y " gives "x  y" with two spaces.
TEST(XmlText, TextOfJoinsAndTrimsUnicodeWhiteSpace) {
  struct Case {
    std::string xml;
    std::string text;
  } cases[] = {
      {"<a>x<b/>y</a>", "xy"},
      {"<a>  x \n</a>", "x"},
      {"<a>\xC2\xA0\xEF\xBB\xBFx\xE3\x80\x80\xE2\x80\xA8</a>", "x"},
      {"<a> x <b/> y </a>", "x  y"},
      {"<a><b>inner</b></a>", ""},
      {"<a>\xE2\x80\x8Bx</a>", "\xE2\x80\x8Bx"},  // a zero-width space is not white space
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(parseXml(c.xml).get()), c.text) << c.xml;
  // A null element gives an empty string instead of failing.
  EXPECT_EQ(textOf(nullptr), "");
}

TEST(XmlTree, PathHelpers) {
  // Paths are slash-separated tag steps, taken from the children of the starting element downward.
  auto root = parseXml("<r><Global><Name>n<Display>d1</Display><Display>d2</Display></Name></Global><x/><y/></r>");
  // When several elements match a step, the first one is taken, so this gives "d1" and not "d2".
  EXPECT_EQ(pathText(root.get(), "Global/Name/Display"), "d1");
  EXPECT_EQ(getPath(root.get(), "Global/Missing/Display"), nullptr);
  EXPECT_EQ(getPath(nullptr, "Global"), nullptr);
  EXPECT_EQ(pathText(nullptr, "Global/Name"), "");
  // An empty step between slashes matches any child element.
  EXPECT_EQ(getPath(root.get(), "Global//Display")->tag, "Display");  // empty step: any element
  EXPECT_EQ(childElements(root.get()).size(), 3u);
  EXPECT_EQ(childElements(getPath(root.get(), "Global/Name"), "Display").size(), 2u);
  EXPECT_TRUE(childElements(nullptr, "x").empty());
  EXPECT_EQ(firstChild(root.get(), "y"), childElements(root.get())[2]);
  EXPECT_EQ(firstChild(nullptr, "y"), nullptr);

  // Clearing removes every element with the last tag and keeps the parent and its text.
  setPathText(*root, "Global/Name/Display", "");
  EXPECT_EQ(markup(*root), "<r><Global><Name>n</Name></Global><x/><y/></r>");
  // Clearing a path whose parent is missing creates nothing.
  setPathText(*root, "Nowhere/Name", "");
  EXPECT_EQ(firstChild(root.get(), "Nowhere"), nullptr);
  // Setting creates what is missing, at the end.
  setPathText(*root, "Global/Name/Display", "shown");
  setPathText(*root, "New/Leaf", "v");
  EXPECT_EQ(markup(*root),
            "<r><Global><Name>n<Display>shown</Display></Name></Global><x/><y/><New><Leaf>v</Leaf></New></r>");
  // A single-step path works on the element itself.
  setPathText(*root, "x", "");
  EXPECT_EQ(firstChild(root.get(), "x"), nullptr);
  // ensurePath returns a reference to the element found or created; its address must equal the one
  // getPath then finds.
  XmlElement& made = ensurePath(*root, "y/z");
  EXPECT_EQ(&made, getPath(root.get(), "y/z"));
}

// setText removes every existing text entry and puts the new text first, ahead of the element
// entries. Empty text leaves only the elements.
TEST(XmlTree, SetTextPutsTheTextFirst) {
  auto a = parseXml("<a>x<b/>y</a>");
  EXPECT_EQ(textOf(a.get()), "xy");
  setText(*a, "z");
  ASSERT_EQ(a->kids.size(), 2u);
  EXPECT_EQ(a->kids[0].text, "z");
  EXPECT_EQ(a->kids[1].element->tag, "b");
  setText(*a, "");
  ASSERT_EQ(a->kids.size(), 1u);
  EXPECT_TRUE(a->kids[0].isElement());
  auto ws = parseXml("<a>\n  <b/>\n</a>");
  // The white-space-only text entries around b count as text too, so they are dropped: the result
  // is "<a>t<b/></a>".
  setText(*ws, "t");
  EXPECT_EQ(markup(*ws), "<a>t<b/></a>");
}

// Removal compares pointers, not content: the two c children are identical, yet only the one
// passed is removed, and ownership of it is returned.
TEST(XmlTree, RemoveChildGoesByIdentity) {
  auto p = parseXml("<p><c k='1'/><c k='1'/></p>");
  XmlElement* second = childElements(p.get())[1];
  auto removed = removeChild(*p, second);
  EXPECT_EQ(removed.get(), second);
  ASSERT_EQ(childElements(p.get()).size(), 1u);
  EXPECT_NE(childElements(p.get())[0], second);
  const std::unique_ptr<XmlElement> stranger = makeElement("c");
  // An element that is not a child, or a null pointer, yields nullptr and leaves the children as
  // they were.
  EXPECT_EQ(removeChild(*p, stranger.get()), nullptr);
  EXPECT_EQ(removeChild(*p, nullptr), nullptr);
  EXPECT_EQ(childElements(p.get()).size(), 1u);
}

TEST(XmlTree, MakeElementAndClone) {
  // makeElement takes a tag and the attributes in order, then appends each further argument as a
  // kid in order: strings as text entries and elements as child elements.
  auto e = makeElement("Position", {{"Size", "L"}, {"GenoMap", "Map 2"}}, "10,20", makeElement("Points", {}, "1,2, 3,4"),
                       std::string("tail"));
  EXPECT_EQ(markup(*e), "<Position Size=\"L\" GenoMap=\"Map 2\">10,20<Points>1,2, 3,4</Points>tail</Position>");
  // The clone is a deep copy: changing e below leaves c's Size at "L".
  auto c = cloneElement(*e);
  EXPECT_NE(c.get(), e.get());
  EXPECT_EQ(markup(*c), markup(*e));
  // setAttr replaces an existing value where it stands and appends a new name at the end of attrs.
  e->setAttr("Size", "X");
  e->setAttr("z", "5");
  EXPECT_EQ(e->attr("Size"), "X");
  EXPECT_EQ(e->attrs.back().name, "z");
  EXPECT_EQ(c->attr("Size"), "L");
  // removeAttr reports whether the attribute was there to remove.
  EXPECT_TRUE(e->removeAttr("GenoMap"));
  EXPECT_FALSE(e->hasAttr("GenoMap"));
}

std::string fixtureXml(const char* name) {
  // The file is read in binary mode from the directory named by RW_FIXTURES, so its bytes reach
  // readContainer unchanged.
  std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name, std::ios::binary);
  platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
  // an empty read is reported and parsing still goes on.
  EXPECT_FALSE(bytes.empty()) << name;
  // platform::await runs readContainer with a completion callback and yields the ContainerText it
  // receives; xml holds the document text.
  return platform::await<ContainerText>([&](auto done) { readContainer(bytes, done); }).xml;
}

// One damaged byte in a real document used to hide all but a few of its people. Each damage here
// is mended back to the very document that was saved.
TEST(XmlRepairs, DamagedFixturesReadAsSaved) {
  struct Damage {
    const char* name;
    // The search for find starts at <Individuals>, so the damage lands among the people rather
    // than in the document's header.
    const char* find;     // the first occurrence after <Individuals> is replaced
    const char* replace;
    XmlRepair repair;
  } damages[] = {
      {"a blank inside </Death>", "</Death>", "</ Death>", XmlRepair::damagedEndTag},
      {"an invalid byte inside </Date>", "</Date>", "</Da\xFFe>", XmlRepair::damagedEndTag},
      {"a damaged attribute in a person's start tag", "<Individual ID=\"", "<Individual  ID ID=\"",
       XmlRepair::damagedAttribute},
  };
  for (const char* file : {"arpad.gno", "premysl.gno"}) {
    const std::string xml = fixtureXml(file);
    const GenogramDocument saved = GenogramDocument::parse(xml);
    // Guards that the fixture really holds people, so the equal counts checked below mean
    // something.
    ASSERT_GT(saved.individuals().size(), 5u);
    for (const auto& d : damages) {
      SCOPED_TRACE(std::string(file) + ": " + d.name);
      std::string damaged = xml;
      // If <Individuals> were missing, the search would start from npos and return npos, which the
      // ASSERT below catches.
      std::size_t at = damaged.find(d.find, damaged.find("<Individuals>"));
      ASSERT_NE(at, std::string::npos);
      damaged.replace(at, std::string_view(d.find).size(), d.replace);
      XmlRepairs repairs;
      GenogramDocument doc = GenogramDocument::parse(damaged, &repairs);
      EXPECT_EQ(doc.individuals().size(), saved.individuals().size());
      // Equal toXml output means the repair rebuilt exactly the document that was saved, not just
      // the same number of people.
      EXPECT_EQ(doc.toXml(), saved.toXml());
      XmlRepairs expected;
      // Exactly one repair, of the kind the damage calls for, and nothing else.
      expected.note(d.repair);
      EXPECT_EQ(describe(repairs), describe(expected));
    }
  }
}

// The GenoPro files read back as they were written, except for the ways the writer differs: the
// declaration is its own, text outside the root is dropped and references are written the
// writer's way (these files use only &#39; in content and &lt; &gt; in content).
TEST(XmlReadWrite, GenoProFixturesRoundTrip) {
  for (const char* name : {"arpad.gno", "premysl.gno"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(RW_FIXTURES) + "/genopro/" + name, std::ios::binary);
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::string xml = platform::await<ContainerText>([&](auto done) { readContainer(bytes, done); }).xml;
    // rfind takes the last closing root tag, so any text after it is left out of the expected
    // body.
    std::size_t start = xml.find("<GenoPro>");
    std::size_t end = xml.rfind("</GenoPro>");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // end + 10 takes in the ten-character closing tag that starts at end.
    std::string expected = xml.substr(start, end + 10 - start);
    // The writer puts a single quote in content literally, so every &#39; in the expected text is
    // replaced; each pass searches again from the start.
    for (std::size_t at; (at = expected.find("&#39;")) != std::string::npos;) expected.replace(at, 5, "'");
    XmlRepairs repairs;
    std::string written = serializeXml(*parseXml(xml, &repairs));
    // A well-formed fixture must be read without a single repair.
    EXPECT_FALSE(repairs.any()) << describe(repairs);
    EXPECT_EQ(written, std::string(kDecl) + expected);
    // The writer's own output must read and write back unchanged.
    EXPECT_EQ(serializeXml(*parseXml(written)), written);
  }
}

}  // namespace
}  // namespace rw
