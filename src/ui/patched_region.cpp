#include "ui/patched_region.h"

#include <optional>

namespace rw::ui {

void PatchedRegion::show(std::string markup, Host& host, std::size_t fixedSteps) {
  auto kept = std::make_unique<const std::string>(std::move(markup));
  std::optional<std::vector<MarkupItem>> items = topLevelElements(*kept);
  std::optional<std::vector<HtmlPatch>> patch;
  if (items && markup_) patch = patchBetween(items_, *items, fixedSteps + items->size() / 8);
  if (patch) {
    if (!patch->empty()) host.patchHtml(id_, *patch);
  } else if (!markup_ || *markup_ != *kept) {
    host.setHtml(id_, *kept);
  }
  items_ = items ? std::move(*items) : std::vector<MarkupItem>{};
  markup_ = items ? std::move(kept) : nullptr;
}

}  // namespace rw::ui
