// The app's small state parts on their own: the selection and the document session.
#include <gtest/gtest.h>

#include "ui/document_session.h"
#include "ui/selection.h"

namespace rw::ui {
namespace {

// Tests Selection and DocumentSession on their own, without an App. Selection keeps keys in the
// order given without repeats and resolves them against a parsed GenogramDocument only when asked.
// DocumentSession moves whole document states between its undo and redo stacks and writes and
// reads a recovery record. The constant holds two people, one family and one unnamed label, enough
// for ID keys, a family key and the position key "Labels#0".
constexpr std::string_view kTwoPeopleAndAFamily =
    "<GenoPro><Individuals><Individual ID=\"ind00001\"/><Individual ID=\"ind00002\"/></Individuals>"
    "<Families><Family ID=\"fam00001\"/></Families><Labels><Label/></Labels></GenoPro>";

TEST(Selection, KeepsOrderDropsRepeatsAndResolvesAgainstTheDocument) {
  const GenogramDocument doc = GenogramDocument::parse(kTwoPeopleAndAFamily);
  Selection selection;
  // The second "ind00002" is dropped; "gone" is kept as a key though nothing in the document has
  // that ID.
  selection.replace({"ind00002", "fam00001", "ind00002", "Labels#0", "gone"});
  EXPECT_EQ(selection.keys(), (std::vector<std::string>{"ind00002", "fam00001", "Labels#0", "gone"}));
  EXPECT_EQ(selection.objects(doc).size(), 3u) << "the key that resolves to nothing is skipped";
  ASSERT_EQ(selection.people(doc).size(), 1u);
  EXPECT_EQ(selection.people(doc)[0]->attr("ID"), "ind00002");
  EXPECT_EQ(selection.single(doc), nullptr) << "three objects resolve";
  selection.keepResolvable(doc);
  EXPECT_EQ(selection.keys(), (std::vector<std::string>{"ind00002", "fam00001", "Labels#0"}));
  // toggle removes a present key and appends a missing one, so "ind00001" ends up last.
  selection.toggle("fam00001");
  selection.toggle("ind00001");
  EXPECT_EQ(selection.keys(), (std::vector<std::string>{"ind00002", "Labels#0", "ind00001"}));
  selection.replace({"Labels#0"});
  EXPECT_NE(selection.single(doc), nullptr);
  // The second argument also requires the single object to have that tag.
  EXPECT_NE(selection.single(doc, "Label"), nullptr);
  EXPECT_EQ(selection.single(doc, "Individual"), nullptr) << "the only object has another tag";
}

TEST(DocumentSession, UndoAndRedoMoveWholeStatesBetweenTheStacks) {
  DocumentSession session;
  const std::string blank = session.document().toXml();
  EXPECT_FALSE(session.undo()) << "nothing to undo";
  // The state is remembered before the edit; coll("Labels") changes the text, as the ASSERT_NE
  // below checks.
  session.rememberBeforeEdit();
  session.document().coll("Labels");
  const std::string edited = session.document().toXml();
  ASSERT_NE(edited, blank);
  EXPECT_TRUE(session.undo());
  EXPECT_EQ(session.document().toXml(), blank);
  EXPECT_TRUE(session.redo());
  EXPECT_EQ(session.document().toXml(), edited);
  EXPECT_FALSE(session.redo());
  session.undo();
  session.rememberBeforeEdit();
  EXPECT_TRUE(session.redoStack().empty()) << "an edit after undo drops what could be redone";
  // replace is an edit: the undo stack holds the state remembered just above plus the one before
  // the replacement, two in all.
  session.replace(GenogramDocument::parse(kTwoPeopleAndAFamily), "Two.gno");
  EXPECT_EQ(session.name(), "Two.gno");
  EXPECT_EQ(session.undoStack().size(), 2u) << "opening a document is undoable";
}

TEST(DocumentSession, RecoveryRecordsRoundTripAndBadOnesChangeNothing) {
  DocumentSession session;
  session.replace(GenogramDocument::parse(kTwoPeopleAndAFamily), "Two \"quoted\".gno");
  // The quotes in the name test that the record escapes them and restore reads them back.
  const std::string record = session.recoveryRecord();
  DocumentSession restored;
  ASSERT_TRUE(restored.restore(record));
  EXPECT_EQ(restored.name(), "Two \"quoted\".gno");
  EXPECT_EQ(restored.document().toXml(), session.document().toXml());
  EXPECT_TRUE(restored.undoStack().empty()) << "restoring is not an undo step";
  // Not JSON, JSON whose XML does not parse, and a JSON array in place of an object must each
  // leave the default name and the blank document.
  for (const char* bad : {"not json", "{\"xml\":\"<unclosed\",\"name\":\"x.gno\"}", "[]"}) {
    DocumentSession untouched;
    EXPECT_FALSE(untouched.restore(bad)) << bad;
    EXPECT_EQ(untouched.name(), "Untitled.gno") << bad;
    EXPECT_EQ(untouched.document().toXml(), GenogramDocument::blank().toXml()) << bad;
  }
}

}  // namespace
}  // namespace rw::ui
