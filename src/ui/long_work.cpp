/*
 * Keeps a queue of waiting work: start runs quick work at once or queues it, showFirst shows the
 * head's message and asks for the timer after painting, runFirst runs the head, and finished pops
 * it and shows the next or hides the line.
 */
#include "ui/long_work.h"

#include <memory>
#include <utility>

namespace rw::ui {

void LongWork::start(Host& host, std::string message, bool mayBeLong, Work work) {
  if (!mayBeLong && line_.empty()) {
    work([] {});
    return;
  }
  line_.push_back({std::move(message), std::move(work)});
  if (line_.size() == 1) showFirst(host);
}

void LongWork::showFirst(Host& host) {
  host.setText("progress", line_.front().message);
  host.removeAttr("progress", "hidden");
  host.afterPaint(Timer::longWork);
}

void LongWork::runFirst(Host& host) {
  if (line_.empty() || running_) return;
  running_ = true;
  Work work = std::move(line_.front().work);
  // The work may finish now or in a completion long after this call.
  auto done = std::make_shared<bool>(false);
  // The shared flag makes a second call to finish do nothing, so each entry is popped only once.
  auto finish = [this, &host, done] {
    if (*done) return;
    *done = true;
    finished(host);
  };
  try {
    work(finish);
  } catch (...) {
    finish();
    throw;
  }
}

void LongWork::finished(Host& host) {
  running_ = false;
  line_.pop_front();
  if (line_.empty()) host.setAttr("progress", "hidden", "");
  else showFirst(host);
}

}  // namespace rw::ui
