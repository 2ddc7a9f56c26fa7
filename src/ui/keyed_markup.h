// Updating a drawn region in place. A drawing is a run of top-level elements, each an object's
// group carrying its object id in data-id. Between two drawings of nearly the same document most
// groups are unchanged; replacing only the groups that differ keeps the page from parsing, laying
// out and painting the whole drawing again for every edit or preview step.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rw::ui {

// One top-level element of a run of markup: its key (the data-id attribute as written in the
// opening tag, or the whole element when it has none) and its markup. Both view the run.
struct MarkupItem {
  std::string_view key;
  std::string_view markup;
};

// The data-id value written in an opening tag, or nothing.
std::optional<std::string_view> dataId(std::string_view openingTag);

// The top-level elements of a run of markup as the renderer writes it (every '<' and '>' inside
// attribute values and texts escaped, no comments). Nothing when the run is not such a sequence
// of elements (stray text between elements, an unclosed or unbalanced element).
std::optional<std::vector<MarkupItem>> topLevelElements(std::string_view markup);

// One step of a patch on the children of a region: remove the child at `index`, insert `markup`
// before the child at `index` (at the end when there is none), replace the child at `index` by
// `markup`, or set the attribute `name` of the child at `index` to the text `markup` (the page
// then changes that attribute of the element it has, parsing no markup). Steps apply in order;
// indices count the children as they are at that step.
struct HtmlPatch {
  enum class Kind { remove, insert, replace, attribute };
  Kind kind = Kind::replace;
  std::size_t index = 0;
  std::string_view markup;
  std::string_view name;  // attribute: the attribute set
};

// The element's markup with the attribute `name` set to the text `value` in its opening tag (its
// value replaced, or the attribute added at the tag's end).
std::string withAttribute(std::string_view element, std::string_view name, std::string_view value);

// The steps that turn children drawn as `before` into `after`: removals first (from the last
// index down), then, in the new order, insertions of new keys and replacements of kept keys whose
// markup changed. Nothing when keys repeat, when kept elements change their order (a change of
// drawing order) or when more than `maxSteps` steps would be needed, where drawing the whole run
// again is the better update.
std::optional<std::vector<HtmlPatch>> patchBetween(const std::vector<MarkupItem>& before,
                                                   const std::vector<MarkupItem>& after, std::size_t maxSteps);

// Applies a patch to a list of children's markup (what a page does with the steps); false when a
// step's index is out of range.
bool applyPatch(std::vector<std::string>& children, const std::vector<HtmlPatch>& patch);

}  // namespace rw::ui
