// A region of the window whose content is a run of keyed elements (each carrying its key in
// data-id), updated in place: against what the page holds, only the elements that changed are
// removed, inserted or replaced, so the page parses, lays out and paints little for a small
// change. A change of order, repeated keys or a patch larger than a limit replace the whole run.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/host.h"
#include "ui/keyed_markup.h"

namespace rw::ui {

class PatchedRegion {
 public:
  explicit PatchedRegion(std::string id) : id_(std::move(id)) {}

  // Makes the region hold the markup, patching when at most `fixedSteps` plus an eighth of the
  // new elements change. The markup is kept while it reads as a run of elements; otherwise the
  // next update replaces the region whole. True when the region was replaced whole, so that
  // whatever else the page had put into it is gone.
  bool show(std::string markup, Host& host, std::size_t fixedSteps = 32);
  // The same for markup whose elements the caller knows: where each begins and ends, and where
  // its key (the data-id value) lies in it, as offsets into the markup.
  struct Span {
    std::size_t begin, end, keyBegin, keyEnd;
  };
  bool show(std::string markup, const std::vector<Span>& elements, Host& host, std::size_t fixedSteps = 32);
  // Shows other markup for elements by their place in elements(), in one patch, until the next
  // show, which compares against it and so puts the elements back; each new markup is one
  // element of the same key.
  void replaceElements(std::vector<std::pair<std::size_t, std::string>> byIndex, Host& host);
  // Sets an attribute of the element of that key on the page (no markup for the page to parse),
  // until the next show, which compares against the element with it and so puts it back. False
  // when the region holds no element of that key.
  bool setElementAttribute(std::string_view key, std::string_view name, std::string_view value, Host& host);
  // Takes the last `count` elements away until the next show (which puts them back when its
  // markup has them).
  void removeLast(std::size_t count, Host& host);
  // The markup the page holds, when it was kept, replaced elements as they are shown.
  std::string held() const;
  const std::vector<MarkupItem>& elements() const { return items_; }
  const std::string& id() const { return id_; }

 private:
  // Shows the markup and its elements (views of it), or, without elements, replaces the region.
  bool showItems(std::unique_ptr<const std::string> markup, std::optional<std::vector<MarkupItem>> items, Host& host,
                 std::size_t fixedSteps);

  std::string id_;
  std::unique_ptr<const std::string> markup_;
  std::vector<MarkupItem> items_;      // the markup's top-level elements (views of it or of replaced_)
  std::deque<std::string> replaced_;   // markup shown for replaced elements since the last show
  bool edited_ = false;                // elements were replaced or removed since the last show
};

}  // namespace rw::ui
