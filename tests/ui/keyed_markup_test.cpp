// Updating a drawing in place: splitting a drawing into its objects' groups and the patch that
// turns one drawing into the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/keyed_markup.h"

namespace rw::ui {
namespace {

// Collects each item's markup in order, the plain list of children that applyPatch edits.
std::vector<std::string> markupOf(const std::vector<MarkupItem>& items) {
  std::vector<std::string> out;
  for (const MarkupItem& item : items) out.emplace_back(item.markup);
  return out;
}

TEST(KeyedMarkup, SplitsTopLevelElementsAndReadsTheirKeys) {
  const std::string run =
      "<g class=\"obj ind\" data-id=\"ind1\"><clipPath id=\"c\"><rect x=\"1\"/></clipPath><text>a &lt;b&gt;</text></g>"
      "<path d=\"M0 0\"/>"
      "<g data-id=\"Shape#2\"><g><circle r=\"3\"/></g></g>";
  // Nested elements, a clipPath and escaped text all stay inside their top-level item's markup
  // rather than becoming items of their own.
  auto items = topLevelElements(run);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ((*items)[0].key, "ind1");
  // Without a data-id, the key is the element's whole markup, so two unkeyed elements match only
  // when they are identical.
  EXPECT_EQ((*items)[1].key, "<path d=\"M0 0\"/>") << "an element without data-id is its own key";
  EXPECT_EQ((*items)[2].key, "Shape#2");
  EXPECT_EQ((*items)[2].markup, "<g data-id=\"Shape#2\"><g><circle r=\"3\"/></g></g>");
  // An empty run is an empty list, not a refusal.
  EXPECT_TRUE(topLevelElements("")->empty());
}

TEST(KeyedMarkup, RunsThatAreNotASequenceOfElementsAreRefused) {
  // Each run is refused: text outside an element, an unclosed or extra closing tag, a comment, a
  // cut-off tag, or whitespace between elements.
  for (const char* run : {"text<g/>", "<g/>text", "<g><rect/>", "</g>", "<g></g></g>", "<!-- c --><g/>", "<g", "<g data-id=\"a\"/> <g/>"})
    EXPECT_FALSE(topLevelElements(run)) << run;
}

TEST(KeyedMarkup, PatchesTurnTheOldChildrenIntoTheNew) {
  struct Case {
    const char* name;
    std::string before, after;
    std::size_t steps;
  };
  const std::string a = "<g data-id=\"a\"/>", b = "<g data-id=\"b\"/>", c = "<g data-id=\"c\"/>", d = "<g data-id=\"d\"/>";
  const std::string b2 = "<g data-id=\"b\" class=\"sel\"/>";
  // Step counts follow from the keys. b+d to a+b+c+d+e inserts a, c and e (3). a+b+c to b2+d+c
  // removes a, replaces b and inserts d (3). In the unkeyed case, a is removed and b inserted (2).
  const Case cases[] = {
      {"unchanged", a + b + c, a + b + c, 0},
      {"one replaced", a + b + c, a + b2 + c, 1},
      {"inserted at the start, middle and end", b + d, a + b + c + d + "<g data-id=\"e\"/>", 3},
      {"removed", a + b + c + d, b + d, 2},
      {"everything at once", a + b + c, b2 + d + c, 3},
      {"from nothing", "", a + b, 2},
      {"to nothing", a + b, "", 2},
      {"unkeyed elements match by their markup", a + "<path d=\"M0 0\"/>", "<path d=\"M0 0\"/>" + b, 2},
  };
  for (const Case& t : cases) {
    auto before = topLevelElements(t.before), after = topLevelElements(t.after);
    ASSERT_TRUE(before && after) << t.name;
    // 100 is the most steps a patch may have; above it, no patch is made.
    auto patch = patchBetween(*before, *after, 100);
    ASSERT_TRUE(patch) << t.name;
    EXPECT_EQ(patch->size(), t.steps) << t.name;
    std::vector<std::string> children = markupOf(*before);
    // Applying the patch to the old children's markup must give exactly the new children.
    ASSERT_TRUE(applyPatch(children, *patch)) << t.name;
    EXPECT_EQ(children, markupOf(*after)) << t.name;
  }
}

TEST(KeyedMarkup, NoPatchWhereTheWholeRunMustBeDrawnAgain) {
  struct Case {
    const char* name;
    std::string before, after;
    std::size_t maxSteps;
  };
  const std::string a = "<g data-id=\"a\"/>", b = "<g data-id=\"b\"/>", c = "<g data-id=\"c\"/>";
  // A patch only removes, inserts and replaces children in place, so a change of drawing order
  // gets no patch. A repeated key on either side makes matching ambiguous and is refused too. a to
  // b+c needs three steps (remove a, insert b and c), one more than the limit of 2.
  const Case cases[] = {
      {"drawing order changed", a + b + c, c + a + b, 100},
      {"a key repeated before", a + a + b, a + b, 100},
      {"a key repeated after", a + b, a + b + b, 100},
      {"more steps than allowed", a, b + c, 2},
  };
  for (const Case& t : cases) {
    auto before = topLevelElements(t.before), after = topLevelElements(t.after);
    ASSERT_TRUE(before && after) << t.name;
    EXPECT_FALSE(patchBetween(*before, *after, t.maxSteps)) << t.name;
  }
}

TEST(KeyedMarkup, StepsOutOfRangeAreReported) {
  std::vector<std::string> children{"<g/>"};
  // remove and replace need an index below the child count; insert also takes the count itself,
  // which appends the child.
  EXPECT_FALSE(applyPatch(children, {{HtmlPatch::Kind::remove, 1, {}}}));
  EXPECT_FALSE(applyPatch(children, {{HtmlPatch::Kind::replace, 1, "<g/>"}}));
  EXPECT_FALSE(applyPatch(children, {{HtmlPatch::Kind::insert, 2, "<g/>"}}));
  EXPECT_TRUE(applyPatch(children, {{HtmlPatch::Kind::insert, 1, "<a/>"}}));
  EXPECT_EQ(children, (std::vector<std::string>{"<g/>", "<a/>"}));
  // There are now two children, so index 2 is out of range for an attribute step as well.
  EXPECT_FALSE(applyPatch(children, {{HtmlPatch::Kind::attribute, 2, "1", "opacity"}}));
}

// An attribute step changes the opening tag of one child, as the page's setAttribute does.
TEST(KeyedMarkup, AttributeStepsSetTheValueInTheOpeningTag) {
  struct Case {
    const char* element;
    const char* name;
    const char* value;
    const char* expected;
  } cases[] = {
      {R"(<g class="obj" data-id="a"><path d="M0,0"/></g>)", "opacity", "0.15",
       R"(<g class="obj" data-id="a" opacity="0.15"><path d="M0,0"/></g>)"},  // added at the tag's end
      {R"(<g opacity="0.15" data-id="a"><path opacity="1"/></g>)", "opacity", "1",
       R"(<g opacity="1" data-id="a"><path opacity="1"/></g>)"},  // replaced, the child's left alone
      {R"(<rect data-id="b"/>)", "fill", "red", R"(<rect data-id="b" fill="red"/>)"},  // an empty element
      {R"(<g data-id="c"></g>)", "title", R"(a "b" <c>)", R"(<g data-id="c" title="a &quot;b&quot; &lt;c&gt;"></g>)"},
      {R"(<g data-opacity="2"></g>)", "opacity", "1", R"(<g data-opacity="2" opacity="1"></g>)"},  // not another name's end
  };
  for (const Case& c : cases) {
    std::vector<std::string> children{"<a/>", c.element};
    // An attribute step carries the value before the attribute name. A new attribute goes at the
    // end of the opening tag, an existing one is replaced where it stands, and quotes and angle
    // brackets in the value are escaped. data-opacity is not taken for opacity.
    ASSERT_TRUE(applyPatch(children, {{HtmlPatch::Kind::attribute, 1, c.value, c.name}})) << c.element;
    EXPECT_EQ(children, (std::vector<std::string>{"<a/>", c.expected})) << c.element;
  }
}

}  // namespace
}  // namespace rw::ui
