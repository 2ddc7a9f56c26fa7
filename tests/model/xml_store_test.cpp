// The tree's memory: texts read in place (decoded where they hold references, ended where their
// quote or the next "<" was), names shared per tree, single entries kept in place, elements moved
// between trees without copying, copies made of their own, and the journal that takes changes back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../common/markup_of.h"
#include "model/document.h"
#include "model/xml.h"
#include "model/xml_journal.h"

namespace rw {
namespace {

constexpr std::string_view kDecl = "<?xml version='1.0' encoding='UTF-8'?>\n";

std::string markup(const XmlElement& e) { return test::markupOf(&e); }

// A NUL byte cannot end a text that holds one: such texts and values are kept whole.
TEST(XmlReadInPlace, KeepsTextsHoldingNulBytes) {
  const std::string input = std::string("<a v='x\0y'>t\0u<b/>&amp;\0</a>", 28);
  const auto root = parseXml(input);
  EXPECT_EQ(root->attr("v"), std::string_view("x\0y", 3));
  ASSERT_EQ(root->kids.size(), 3u);
  EXPECT_EQ(root->kids[0].text.view(), std::string_view("t\0u", 3));
  EXPECT_EQ(root->kids[2].text.view(), std::string_view("&\0", 2));
  EXPECT_EQ(markup(*root), std::string("<a v=\"x\0y\">t\0u<b/>&amp;\0</a>", 28));
}

// The same for a NUL that a character reference makes: the text does not end there.
TEST(XmlReadInPlace, KeepsTextsWhoseReferencesMakeNulBytes) {
  const auto root = parseXml(std::string("<a v='x&#0;y'>t&#0;u<b/>&#x00;</a>"));
  EXPECT_EQ(root->attr("v"), std::string_view("x\0y", 3));
  ASSERT_EQ(root->kids.size(), 3u);
  EXPECT_EQ(root->kids[0].text.view(), std::string_view("t\0u", 3));
  EXPECT_EQ(root->kids[2].text.view(), std::string_view("\0", 1));
  const std::string written = markup(*root);
  EXPECT_EQ(written, std::string("<a v=\"x\0y\">t\0u<b/>\0</a>", 23));
  EXPECT_EQ(markup(*parseXml(std::string(written))), written) << "written texts read back whole";
}

// A text handed over is read where it lies, and a text given as a view is copied first: the
// caller's text is left as it was.
TEST(XmlReadInPlace, LeavesAViewedTextAlone) {
  const std::string text = "<a x='&lt;'>&amp;<b/></a>";
  const std::string copy = text;
  const auto root = parseXml(std::string_view(text));
  EXPECT_EQ(text, copy);
  EXPECT_EQ(root->attr("x"), "<");
}

// Elements appended into another tree take their memory with them: the tree they came from may go.
TEST(XmlTreeMemory, ElementsOutliveTheTreeTheyCameFrom) {
  auto target = parseXml("<t/>");
  const XmlElement* inner = nullptr;
  {
    auto source = parseXml("<s><p ID='p1'>name<q v='&amp;'/></p><r/></s>");
    inner = getPath(source.get(), "p/q");
    target->append(source->take(0));
    target->append(makeElement("made", {{"k", "v"}}, "text"));
  }
  EXPECT_EQ(getPath(target.get(), "p/q"), inner) << "moved, not copied";
  EXPECT_EQ(markup(*target), "<t><p ID=\"p1\">name<q v=\"&amp;\"/></p><made k=\"v\">text</made></t>");
  // And a tree joined with others still frees everything once its root goes (the sanitizers see it).
  target.reset();
}

TEST(XmlTreeMemory, DetachedElementsKeepTheirTreeAlive) {
  std::unique_ptr<XmlElement> kept;
  {
    auto doc = parseXml("<d><x a='1'>t</x><y/></d>");
    kept = removeChild(*doc, firstChild(doc.get(), "x"));
  }
  EXPECT_EQ(markup(*kept), "<x a=\"1\">t</x>");
  kept->setAttr("a", "2");
  kept->appendText(" more");
  EXPECT_EQ(markup(*kept), "<x a=\"2\">t more</x>");
}

// Values set again and again reuse what the earlier ones gave up.
TEST(XmlTreeMemory, ChangedValuesAndTextsReadBackAtEveryStep) {
  auto e = parseXml("<p x='start'><Position>1,2</Position></p>");
  XmlElement& position = *firstChild(e.get(), "Position");
  std::string value;
  for (int i = 0; i < 2000; ++i) {
    value.assign(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26));
    e->setAttr("x", value);
    setText(position, std::to_string(i) + "," + std::to_string(-i));
    ASSERT_EQ(e->attr("x"), value);
    ASSERT_EQ(textOf(&position), std::to_string(i) + "," + std::to_string(-i));
  }
  // A value set from a view of itself survives its own replacement.
  e->setAttr("x", e->attr("x").substr(1));
  EXPECT_EQ(e->attr("x"), value.substr(1));
}

TEST(XmlTreeMemory, SingleEntriesGrowIntoLists) {
  auto e = parseXml("<a><b>one</b></a>");
  XmlElement& b = *firstChild(e.get(), "b");
  b.appendText("two");
  b.insertElement(1, "c");
  b.insert(0, makeElement("z"));
  EXPECT_EQ(markup(b), "<b><z/>one<c/>two</b>");
  b.eraseKids(0, 2);
  EXPECT_EQ(markup(b), "<b><c/>two</b>");
  b.clearKids();
  EXPECT_EQ(markup(b), "<b/>");
}

TEST(XmlTreeMemory, CopiesAreTheirOwn) {
  const std::string text = std::string("<a v='&amp;'>t\0u<b c='d'>e</b></a>", 34);
  auto original = parseXml(text);
  original->setAttr("w", "set");
  auto copy = cloneElement(*original);
  EXPECT_EQ(markup(*copy), markup(*original));
  original->setAttr("v", "changed");
  setText(*firstChild(original.get(), "b"), "other");
  original.reset();
  EXPECT_EQ(markup(*copy), std::string("<a v=\"&amp;\" w=\"set\">t\0u<b c=\"d\">e</b></a>", 42));
}

// ---- The journal ----

struct Edit {
  const char* name;
  void (*run)(XmlElement& root);
};

const Edit kEdits[] = {
    {"attribute set, added and removed",
     [](XmlElement& r) {
       XmlElement& p = *getPath(&r, "Individuals/Individual");
       p.setAttr("ID", "changed");
       p.setAttr("New", "1");
       p.removeAttr("New");
       p.setAttr("Other", "2");
     }},
    {"texts set and cleared",
     [](XmlElement& r) {
       setPathText(r, "Individuals/Individual/Name", "Renamed");
       setPathText(r, "Individuals/Individual/Birth/Date", "");
       setPathText(r, "Global/Added/Deep", "x");
     }},
    {"elements made, moved and removed",
     [](XmlElement& r) {
       XmlElement& people = *firstChild(&r, "Individuals");
       people.appendElement("Individual", {{"ID", "i3"}}).appendText("new");
       people.append(removeChild(people, firstChild(&people, "Individual")));
       firstChild(&r, "Families")->clearKids();
     }},
    {"an element taken out, changed and destroyed",
     [](XmlElement& r) {
       XmlElement& people = *firstChild(&r, "Individuals");
       std::unique_ptr<XmlElement> gone = people.take(1);
       gone->setAttr("ID", "gone");
       setText(*gone, "last words");
     }},
    {"a text entry rewritten in place",
     [](XmlElement& r) {
       XmlElement& name = *getPath(&r, "Individuals/Individual/Name");
       name.setKidText(0, "Other");
     }},
};

const char* const kJournalDoc =
    "<GenoPro><Global><Name>g</Name></Global>\n<Individuals>\n"
    "<Individual ID='i1'><Name>Ann</Name><Birth><Date>1900</Date></Birth></Individual>\n"
    "<Individual ID='i2'><Name>Bob</Name></Individual>\n</Individuals>\n"
    "<Families><Family ID='f1'/></Families></GenoPro>";

// Taking changes back gives the very text and the very elements there were; making them again
// gives the changed text.
TEST(XmlJournal, SwapTakesChangesBackAndMakesThemAgain) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.name);
    auto root = parseXml(kJournalDoc);
    const std::string before = serializeXml(*root);
    const XmlElement* firstPerson = getPath(root.get(), "Individuals/Individual");
    auto journal = std::make_unique<XmlJournal>(*root);
    journal->record();
    edit.run(*root);
    journal->stop();
    const std::string after = serializeXml(*root);
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
      journal->swap();
      EXPECT_EQ(serializeXml(*root), before);
      EXPECT_EQ(getPath(root.get(), "Individuals/Individual"), firstPerson) << "the same element, not a copy";
      journal->swap();
      EXPECT_EQ(serializeXml(*root), after);
    }
    // The tree outlives the journal (or the journal the tree: both orders free everything).
    if (edit.name[0] == 'a') root.reset();
    journal.reset();
  }
}

// A journal recording inside another records only its own changes; the other goes on after it.
TEST(XmlJournal, ANestedJournalPausesTheOuterOne) {
  auto root = parseXml(kJournalDoc);
  const std::string start = serializeXml(*root);
  XmlJournal outer(*root);
  outer.record();
  root->setAttr("outer", "1");
  const std::string afterOuter = serializeXml(*root);
  {
    XmlJournal inner(*root);
    inner.record();
    setPathText(*root, "Global/Name", "inner");
    root->setAttr("outer", "changed by inner");
    inner.stop();
    inner.swap();
  }
  EXPECT_EQ(serializeXml(*root), afterOuter);
  setPathText(*root, "Global/Name", "outer again");
  const std::string end = serializeXml(*root);
  outer.stop();
  outer.swap();
  EXPECT_EQ(serializeXml(*root), start);
  outer.swap();
  EXPECT_EQ(serializeXml(*root), end);
}

// What changed since a stamp: every element changed after it (again or for the first time), and
// after a swap every element the journal holds; the attributes as they were before recording.
TEST(XmlJournal, TellsWhatChangedSinceAStampAndWhatAttributesWere) {
  auto root = parseXml(kJournalDoc);
  XmlElement* person = getPath(root.get(), "Individuals/Individual");
  XmlElement* global = firstChild(root.get(), "Global");
  ASSERT_TRUE(person && global);
  const std::string id(person->attr("ID"));
  XmlJournal journal(*root);
  journal.record();
  person->setAttr("ID", "renamed");
  global->setAttr("seen", "1");
  const std::uint64_t noted = treeChanges(*root);
  EXPECT_TRUE(journal.touchedAfter(noted).empty()) << "nothing changed since";
  person->setAttr("Note", "again");  // touched before the stamp and again after it
  EXPECT_EQ(journal.touchedAfter(noted), (std::vector<const XmlElement*>{person}));
  EXPECT_EQ(journal.touchedAfter(0).size(), 2u);
  EXPECT_EQ(journal.keptAttr(*person, "ID"), std::optional<std::string_view>(id));
  EXPECT_EQ(journal.keptAttr(*root, "ID"), std::nullopt) << "the root was not touched";
  journal.stop();
  const std::uint64_t beforeSwap = treeChanges(*root);
  journal.swap();
  EXPECT_EQ(journal.touchedAfter(beforeSwap).size(), 2u) << "a swap changes every element it holds";
  EXPECT_EQ(person->attr("ID"), id);
  EXPECT_EQ(journal.keptAttr(*person, "ID"), std::optional<std::string_view>("renamed")) << "as before the swap";
}

// A change that put another root in place of the recorded one hands the old root back as it was.
TEST(XmlJournal, ReclaimsAReplacedRoot) {
  GenogramDocument doc = GenogramDocument::parse(std::string(kJournalDoc));
  const std::string before = doc.toXml();
  XmlElement* oldRoot = doc.root.get();
  XmlJournal journal(*oldRoot);
  journal.record();
  oldRoot->setAttr("touched", "1");
  doc = GenogramDocument::blank();
  GenogramDocument old(journal.reclaim(oldRoot));
  EXPECT_EQ(old.toXml(), before);
}

}  // namespace
}  // namespace rw
