#include "ui/patched_region.h"

#include <optional>

namespace rw::ui {

bool PatchedRegion::show(std::string markup, Host& host, std::size_t fixedSteps) {
  auto kept = std::make_unique<const std::string>(std::move(markup));
  std::optional<std::vector<MarkupItem>> items = topLevelElements(*kept);
  std::optional<std::vector<HtmlPatch>> patch;
  if (items && markup_) patch = patchBetween(items_, *items, fixedSteps + items->size() / 8);
  bool replaced = false;
  if (patch) {
    if (!patch->empty()) host.patchHtml(id_, *patch);
  } else if (!markup_ || !replaced_.empty() || *markup_ != *kept) {
    host.setHtml(id_, *kept);
    replaced = true;
  }
  items_ = items ? std::move(*items) : std::vector<MarkupItem>{};
  markup_ = items ? std::move(kept) : nullptr;
  replaced_.clear();  // after items_ no longer points into it
  return replaced;
}

bool PatchedRegion::replaceElement(std::string_view key, std::string markup, Host& host) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].key != key) continue;
    items_[i].markup = replaced_.emplace_back(std::move(markup));
    host.patchHtml(id_, {HtmlPatch{HtmlPatch::Kind::replace, i, items_[i].markup}});
    return true;
  }
  return false;
}

}  // namespace rw::ui
