// A window that shows nothing: every request of the app is accepted and dropped. The batch tool
// and the benchmarks start from it and keep only what they need to see.
#pragma once

#include "ui/host.h"

namespace rw::ui {

class QuietHost : public Host {
 public:
  void setHtml(std::string_view, std::string_view) override {}
  void patchHtml(std::string_view, const std::vector<HtmlPatch>&) override {}
  void setText(std::string_view, std::string_view) override {}
  void setAttr(std::string_view, std::string_view, std::string_view) override {}
  void removeAttr(std::string_view, std::string_view) override {}
  void setClass(std::string_view, std::string_view, bool) override {}
  void setValue(std::string_view, std::string_view) override {}
  void focus(std::string_view) override {}
  void focusFirst(std::string_view, std::string_view) override {}
  void click(std::string_view) override {}
  void startTimer(Timer, int) override {}
  void cancelTimer(Timer) override {}
  void nextFrame(Timer) override {}
  void download(std::string_view, const std::vector<std::uint8_t>&, std::string_view) override {}
  void fetchFile(FileSource, std::string_view, std::string_view) override {}
  void warn(std::string_view) override {}
  void print() override {}
  void shellInvoke(std::string_view, std::string_view, std::function<void(bool, std::string)>) override {}
  void shellListen(std::string_view) override {}
};

}  // namespace rw::ui
