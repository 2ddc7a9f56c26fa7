/*
 * Keeps the markup last shown and its top-level elements as views into it. Each show compares the
 * new elements with the kept ones and sends a patch, replaces the region whole, or sends nothing.
 * replaceElements, setElementAttribute and removeLast change the kept elements to match the page
 * and set edited_, so the next show compares against what the page really holds.
 */
#include "ui/patched_region.h"

#include <algorithm>
#include <optional>

namespace rw::ui {

bool PatchedRegion::show(std::string markup, Host& host, std::size_t fixedSteps) {
  // The markup is put on the heap so the views in the items stay valid when the pointer moves into
  // markup_.
  auto kept = std::make_unique<const std::string>(std::move(markup));
  std::optional<std::vector<MarkupItem>> items = topLevelElements(*kept);
  return showItems(std::move(kept), std::move(items), host, fixedSteps);
}

bool PatchedRegion::show(std::string markup, const std::vector<Span>& elements, Host& host, std::size_t fixedSteps) {
  auto kept = std::make_unique<const std::string>(std::move(markup));
  const std::string_view all = *kept;
  std::vector<MarkupItem> items;
  items.reserve(elements.size());
  for (const Span& span : elements)
    items.push_back({all.substr(span.keyBegin, span.keyEnd - span.keyBegin), all.substr(span.begin, span.end - span.begin)});
  return showItems(std::move(kept), std::move(items), host, fixedSteps);
}

bool PatchedRegion::showItems(std::unique_ptr<const std::string> kept, std::optional<std::vector<MarkupItem>> items,
                              Host& host, std::size_t fixedSteps) {
  std::optional<std::vector<HtmlPatch>> patch;
  // The limit grows with the new run. For example, 32 fixed steps and 80 new elements allow 32 +
  // 10 = 42 steps. A patch is tried only when the new markup parsed and old markup is kept.
  if (items && markup_) patch = patchBetween(items_, *items, fixedSteps + items->size() / 8);
  bool replaced = false;
  if (patch) {
    // An empty patch means nothing changed, so nothing is sent.
    if (!patch->empty()) host.patchHtml(id_, *patch);
  } else if (!markup_ || edited_ || *markup_ != *kept) {
    host.setHtml(id_, *kept);
    replaced = true;
  }
  items_ = items ? std::move(*items) : std::vector<MarkupItem>{};
  // Markup that did not read as elements is not kept, so the next show replaces the region whole.
  markup_ = items ? std::move(kept) : nullptr;
  replaced_.clear();  // after items_ no longer points into it
  edited_ = false;
  return replaced;
}

void PatchedRegion::replaceElements(std::vector<std::pair<std::size_t, std::string>> byIndex, Host& host) {
  std::vector<HtmlPatch> patch;
  patch.reserve(byIndex.size());
  for (auto& [index, markup] : byIndex) {
    // The key keeps viewing the markup the element was shown with, which lives until the next show.
    items_[index].markup = replaced_.emplace_back(std::move(markup));
    patch.push_back(HtmlPatch{HtmlPatch::Kind::replace, index, items_[index].markup});
  }
  if (patch.empty()) return;
  // The next show then compares the new elements against this edited run.
  edited_ = true;
  host.patchHtml(id_, patch);
}

bool PatchedRegion::setElementAttribute(std::string_view key, std::string_view name, std::string_view value,
                                        Host& host) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].key != key) continue;
    // replaced_ is a deque, so emplace_back leaves earlier strings in place and the views held by
    // items_ stay valid.
    items_[i].markup = replaced_.emplace_back(withAttribute(items_[i].markup, name, value));
    edited_ = true;
    host.patchHtml(id_, {HtmlPatch{HtmlPatch::Kind::attribute, i, value, name}});
    return true;
  }
  return false;
}

void PatchedRegion::removeLast(std::size_t count, Host& host) {
  count = std::min(count, items_.size());
  if (count == 0) return;
  std::vector<HtmlPatch> patch;
  patch.reserve(count);
  // Removes from the end down. For example, five elements and a count of 2 give indices 4, then 3.
  for (std::size_t index = items_.size(); index-- > items_.size() - count;)
    patch.push_back(HtmlPatch{HtmlPatch::Kind::remove, index, {}});
  items_.resize(items_.size() - count);
  edited_ = true;
  host.patchHtml(id_, patch);
}

std::string PatchedRegion::held() const {
  if (!markup_) return {};
  // Once edited, the kept markup is stale, so the current elements are joined instead.
  if (!edited_) return *markup_;
  std::string shown;
  for (const MarkupItem& item : items_) shown += item.markup;
  return shown;
}

}  // namespace rw::ui
