/*
 * Splits a run of rendered markup into keyed top-level elements, compares two such runs as a short
 * list of remove, insert and replace steps, and replays those steps on a list of child markup.
 * topLevelElements feeds patchBetween. Each item's key is its data-id or, without one, its whole
 * text, so an element without an id is kept only where the same text appears again. The steps view
 * the `after` run's text and stay valid only while it lives. applyPatch uses withAttribute for
 * attribute steps.
 */
#include "ui/keyed_markup.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "render/markup.h"

namespace rw::ui {

// The marker's leading space stops an attribute such as "x-data-id" from matching. A value with no
// closing quote gives nothing. For example, `<g data-id="p7">` gives p7.
std::optional<std::string_view> dataId(std::string_view openingTag) {
  constexpr std::string_view marker = " data-id=\"";
  const std::size_t at = openingTag.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t begin = at + marker.size();
  const std::size_t end = openingTag.find('"', begin);
  if (end == std::string_view::npos) return std::nullopt;
  return openingTag.substr(begin, end - begin);
}

std::optional<std::vector<MarkupItem>> topLevelElements(std::string_view s) {
  std::vector<MarkupItem> items;
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Each top-level element must start exactly at i with an opening tag. Text, a closing tag, a
    // comment or a declaration between elements ends the split with nothing.
    if (s[i] != '<' || i + 1 >= n || s[i + 1] == '/' || s[i + 1] == '!' || s[i + 1] == '?') return std::nullopt;
    const std::size_t start = i;
    std::string_view opening;
    int depth = 0;
    // An opening tag adds one to depth, a closing tag takes one away, and a tag ending "/>" leaves
    // it as is. For `<g data-id="a"><rect/></g><g/>`, the first pass ends after `</g>` with key a,
    // and the second ends after `<g/>` with its whole text as key.
    do {
      const std::size_t lt = s.find('<', i);
      if (lt == std::string_view::npos || lt + 1 >= n) return std::nullopt;
      const std::size_t gt = s.find('>', lt);
      if (gt == std::string_view::npos) return std::nullopt;
      const char next = s[lt + 1];
      if (next == '!' || next == '?') return std::nullopt;
      if (next == '/') {
        --depth;
      } else if (s[gt - 1] != '/') {
        ++depth;
      }
      // Only the element's first tag is searched for data-id, so nested ids never become keys.
      if (lt == start) opening = s.substr(lt, gt + 1 - lt);
      i = gt + 1;
    } while (depth > 0);
    if (depth < 0) return std::nullopt;
    const std::string_view element = s.substr(start, i - start);
    items.push_back({dataId(opening).value_or(element), element});
  }
  return items;
}

std::optional<std::vector<HtmlPatch>> patchBetween(const std::vector<MarkupItem>& before,
                                                   const std::vector<MarkupItem>& after, std::size_t maxSteps) {
  std::unordered_map<std::string_view, std::size_t> oldIndex;
  oldIndex.reserve(before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    if (!oldIndex.emplace(before[i].key, i).second) return std::nullopt;

  std::unordered_set<std::string_view> newKeys;
  newKeys.reserve(after.size());
  std::vector<std::ptrdiff_t> match(after.size(), -1);
  std::vector<bool> kept(before.size(), false);
  std::ptrdiff_t lastKept = -1;
  std::size_t steps = 0;
  for (std::size_t j = 0; j < after.size(); ++j) {
    if (!newKeys.insert(after[j].key).second) return std::nullopt;
    auto it = oldIndex.find(after[j].key);
    if (it == oldIndex.end()) {
      ++steps;
      continue;
    }
    const auto i = static_cast<std::ptrdiff_t>(it->second);
    // Kept keys must appear in rising old index. A swap of two kept elements ends here, because
    // moving is not a step kind.
    if (i < lastKept) return std::nullopt;  // kept elements in another order
    lastKept = i;
    kept[it->second] = true;
    match[j] = i;
    if (before[it->second].markup != after[j].markup) ++steps;
  }
  // There is one step per new key, per kept key whose markup changed and per dropped key. Before
  // a,b,c and after a,c',d give 3 steps.
  for (bool k : kept)
    if (!k) ++steps;
  if (steps > maxSteps) return std::nullopt;

  std::vector<HtmlPatch> patch;
  patch.reserve(steps);
  // Removals go from the highest index down, so each index still names the right child. In the
  // example, remove 1 leaves a,c.
  for (std::size_t i = before.size(); i-- > 0;)
    if (!kept[i]) patch.push_back({HtmlPatch::Kind::remove, i, {}});
  // Once removals are done, the children before j already match after[0..j), so j is where each
  // step lands. Replace 1 gives a,c', then insert 2 gives a,c',d.
  for (std::size_t j = 0; j < after.size(); ++j) {
    if (match[j] < 0)
      patch.push_back({HtmlPatch::Kind::insert, j, after[j].markup});
    else if (before[static_cast<std::size_t>(match[j])].markup != after[j].markup)
      patch.push_back({HtmlPatch::Kind::replace, j, after[j].markup});
  }
  return patch;
}

std::string withAttribute(std::string_view element, std::string_view name, std::string_view value) {
  // The opening tag ends at the first '>' (the markup escapes every '>' in values), before a
  // closing '/' of an empty element.
  std::size_t tagEnd = element.find('>');
  if (tagEnd == std::string_view::npos) return std::string(element);
  // Stepping back over '/' puts an added attribute inside an empty element. For example, `<rect
  // x="1"/>` with fill set to red becomes `<rect x="1" fill="red"/>`.
  if (tagEnd > 0 && element[tagEnd - 1] == '/') --tagEnd;
  const std::string_view tag = element.substr(0, tagEnd);
  const std::string marker = " " + std::string(name) + "=\"";
  std::string out;
  out.reserve(element.size() + marker.size() + value.size() + 1);
  // An existing value is swapped between its quotes. Without a closing quote, the element comes
  // back unchanged.
  if (const std::size_t at = tag.find(marker); at != std::string_view::npos) {
    const std::size_t valueStart = at + marker.size(), valueEnd = tag.find('"', valueStart);
    if (valueEnd == std::string_view::npos) return std::string(element);
    out.append(element.substr(0, valueStart));
    appendEscaped(out, value);
    out.append(element.substr(valueEnd));
    return out;
  }
  out.append(tag);
  out += marker;
  appendEscaped(out, value);
  out += '"';
  out.append(element.substr(tagEnd));
  return out;
}

// Stops at the first out-of-range step, and the steps before it stay applied.
bool applyPatch(std::vector<std::string>& children, const std::vector<HtmlPatch>& patch) {
  for (const HtmlPatch& step : patch) {
    switch (step.kind) {
      case HtmlPatch::Kind::remove:
        if (step.index >= children.size()) return false;
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(step.index));
        break;
      case HtmlPatch::Kind::insert:
        if (step.index > children.size()) return false;
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(step.index), std::string(step.markup));
        break;
      case HtmlPatch::Kind::replace:
        if (step.index >= children.size()) return false;
        children[step.index] = std::string(step.markup);
        break;
      case HtmlPatch::Kind::attribute:
        if (step.index >= children.size()) return false;
        children[step.index] = withAttribute(children[step.index], step.name, step.markup);
        break;
    }
  }
  return true;
}

}  // namespace rw::ui
