// Work that may keep the window busy for longer than a moment (opening, importing or exporting
// a large document) says first what it is doing ("Importing royal.ged…") in the progress line,
// in a frame of its own, and runs once that frame is on screen; the line goes when the work is
// done. Quick work runs at once. Work that arrives while some waits runs after it, in order.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "ui/host.h"

namespace rw::ui {

// What may take longer than 300 ms in the page (measured with tools/bench/editor-page.mjs and
// open-page.mjs on a 2-core machine): opening an XML text (or a .gno holding one) of a few
// megabytes, importing a GEDCOM file of more than a few hundred people, exporting a document
// of a thousand people or more.
inline constexpr std::size_t kLongOpenBytes = 1u << 20;      // a bare XML file
inline constexpr std::size_t kLongOpenGnoBytes = 128u << 10;  // a .gno (its XML is some 8 times larger)
inline constexpr std::size_t kLongImportBytes = 64u << 10;    // a GEDCOM file
inline constexpr std::size_t kLongExportPeople = 1000;

class LongWork {
 public:
  // The work calls `done` when it has finished (at once, or in a completion that runs later).
  using Work = std::function<void(std::function<void()> done)>;

  // Runs `work` now when it is quick and nothing waits; else puts it in line, the first in line
  // showing its message in the progress line and starting after the next frame (Timer::longWork).
  void start(Host& host, std::string message, bool mayBeLong, Work work);
  // The timer's turn: the first work in line runs.
  void runFirst(Host& host);
  bool busy() const { return !line_.empty(); }

 private:
  struct Waiting {
    std::string message;
    Work work;
  };
  // The first in line is shown and starts after the next frame.
  void showFirst(Host& host);
  void finished(Host& host);

  std::deque<Waiting> line_;
  bool running_ = false;
};

}  // namespace rw::ui
