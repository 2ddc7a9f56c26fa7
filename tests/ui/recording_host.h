// A Host that records what the app asked, for tests of the app's state machine.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services.h"
#include "ui/host.h"

namespace rw::ui::testing {

class RecordingHost : public Host {
 public:
  struct Call {
    std::string command, args;
    std::function<void(bool, std::string)> done;
  };

  // Also records, as the page then holds them, the contents of the elements with an id inside.
  void setHtml(std::string_view id, std::string_view markup) override {
    ++writes[std::string(id)];
    ++htmlSets[std::string(id)];
    html[std::string(id)] = markup;
    recordNested(markup);
  }
  // Applies the steps to the recorded markup, as the page applies them to the element's children.
  void patchHtml(std::string_view id, const std::vector<HtmlPatch>& patch) override {
    ++writes[std::string(id)];
    std::string& markup = html[std::string(id)];
    auto items = topLevelElements(markup);
    ASSERT_TRUE(items) << "patched markup is a run of elements";
    std::vector<std::string> children;
    for (const MarkupItem& item : *items) children.emplace_back(item.markup);
    ASSERT_TRUE(applyPatch(children, patch)) << "every step's index is in range";
    for (const HtmlPatch& step : patch) patchSteps[std::string(id)].push_back(stepText(step));
    markup.clear();
    for (const std::string& child : children) markup += child;
    ++patches;
  }
  void setText(std::string_view id, std::string_view t) override {
    ++writes[std::string(id)];
    text[std::string(id)] = t;
  }
  void setAttr(std::string_view id, std::string_view name, std::string_view value) override {
    ++writes[std::string(id)];
    attrs[std::string(id)][std::string(name)] = value;
  }
  void removeAttr(std::string_view id, std::string_view name) override {
    ++writes[std::string(id)];
    attrs[std::string(id)].erase(std::string(name));
  }
  void setClass(std::string_view id, std::string_view cls, bool on) override {
    ++writes[std::string(id)];
    auto& set = classes[std::string(id)];
    if (on) set.insert(std::string(cls)); else set.erase(std::string(cls));
  }
  void setValue(std::string_view id, std::string_view v) override {
    ++writes[std::string(id)];
    values[std::string(id)] = v;
  }
  void focus(std::string_view id) override { focused = id; }
  void focusFirst(std::string_view id, std::string_view selector) override {
    focused = std::string(id) + " " + std::string(selector);
  }
  void selectText(std::string_view id) override { focused = std::string(id) + " (text selected)"; }
  void click(std::string_view id) override { clicked.push_back(std::string(id)); }
  void scrollToTop(std::string_view id) override { scrolledToTop.push_back(std::string(id)); }
  // Records the address; `windowsOpen` says whether the browser would have opened it.
  bool openWindow(std::string_view url) override {
    windows.push_back(std::string(url));
    return windowsOpen;
  }
  std::vector<std::string> windows;
  bool windowsOpen = true;
  // The boxes a test lays out; the window is the empty id.
  std::optional<WindowBox> measure(std::string_view id) override {
    auto it = boxes.find(std::string(id));
    if (it == boxes.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, WindowBox> boxes;
  void nextFrame(Timer timer) override { frames.push_back(std::string(timerName(timer))); }
  void download(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string_view mime) override {
    downloads.push_back({std::string(name), bytes, std::string(mime)});
  }
  void warn(std::string_view message) override { warnings.push_back(std::string(message)); }
  // The print sheet as it was when printing started.
  void print() override { printed.push_back(html["printSheet"]); }
  std::vector<std::string> printed;
  void fetchFile(FileSource source, std::string_view url, std::string_view name) override {
    fetches.push_back({std::string(fileSourceName(source)), std::string(url), std::string(name)});
  }
  struct Fetch {
    std::string source, url, name;
  };
  std::vector<Fetch> fetches;
  // Timers by their page names.
  void startTimer(Timer timer, int ms) override { timers[std::string(timerName(timer))] = ms; ++timerStarts; }
  void cancelTimer(Timer timer) override { timers.erase(std::string(timerName(timer))); }
  void shellInvoke(std::string_view command, std::string_view args, std::function<void(bool, std::string)> done) override {
    calls.push_back({std::string(command), std::string(args), std::move(done)});
  }
  void shellListen(std::string_view event) override { listening.push_back(std::string(event)); }

  bool hasAttr(const std::string& id, const std::string& name) const {
    auto it = attrs.find(id);
    return it != attrs.end() && it->second.count(name);
  }
  bool hasClass(const std::string& id, const std::string& cls) const {
    auto it = classes.find(id);
    return it != classes.end() && it->second.count(cls);
  }

  // The contents of every element of the markup that carries an id (void elements have none).
  void recordNested(std::string_view markup) {
    constexpr std::string_view marker = " id=\"";
    for (std::size_t at = markup.find(marker); at != std::string_view::npos; at = markup.find(marker, at + 1)) {
      const std::size_t open = markup.rfind('<', at);
      const std::size_t valueEnd = markup.find('"', at + marker.size());
      const std::size_t startEnd = markup.find('>', valueEnd);
      if (open == std::string_view::npos || startEnd == std::string_view::npos || markup[startEnd - 1] == '/') continue;
      const std::string id(markup.substr(at + marker.size(), valueEnd - at - marker.size()));
      const std::string tag(markup.substr(open + 1, markup.find_first_of(" >", open) - open - 1));
      int depth = 1;  // elements of the same tag opened inside and not yet closed, plus one
      for (std::size_t i = markup.find('<', startEnd); i != std::string_view::npos; i = markup.find('<', i + 1)) {
        const bool closing = markup.substr(i + 1, tag.size() + 1) == "/" + tag;
        const std::size_t after = i + 1 + tag.size();
        const bool opening = after < markup.size() && markup.substr(i + 1, tag.size()) == tag &&
                             (markup[after] == ' ' || markup[after] == '>');
        if (opening) ++depth;
        if (closing && --depth == 0) {
          html[id] = markup.substr(startEnd + 1, i - startEnd - 1);
          text.erase(id);  // a text set earlier went with the element's old contents
          break;
        }
      }
    }
  }

  // A patch step as "remove INDEX", "insert INDEX KEY", "replace INDEX KEY" (the key of the
  // element inserted or put in its place) or "attribute INDEX NAME=VALUE".
  static std::string stepText(const HtmlPatch& step) {
    const std::string index = std::to_string(step.index);
    if (step.kind == HtmlPatch::Kind::remove) return "remove " + index;
    if (step.kind == HtmlPatch::Kind::attribute)
      return "attribute " + index + " " + std::string(step.name) + "=" + std::string(step.markup);
    const auto items = topLevelElements(step.markup);
    const std::string key = items && items->size() == 1 ? std::string((*items)[0].key) : "(not one element)";
    return (step.kind == HtmlPatch::Kind::insert ? "insert " : "replace ") + index + " " + key;
  }

  std::map<std::string, std::string> html, text, values;
  // Every patch step each element received, and how often its markup was replaced whole.
  std::map<std::string, std::vector<std::string>> patchSteps;
  std::map<std::string, int> htmlSets;
  std::map<std::string, std::map<std::string, std::string>> attrs;
  std::map<std::string, std::set<std::string>> classes;
  std::map<std::string, int> timers;
  // How often each element was written to (markup, text, attributes, classes, values).
  std::map<std::string, int> writes;
  int timerStarts = 0;
  int patches = 0;
  std::string focused;
  std::deque<Call> calls;
  std::vector<std::string> listening;
  std::vector<std::string> clicked, frames, warnings, scrolledToTop;
  struct Download {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string mime;
  };
  std::vector<Download> downloads;
};

// A key-value store in memory; `failWrites` makes every write fail as a full store would.
class MemoryStore : public platform::KeyValueStore {
 public:
  std::optional<std::string> get(const std::string& key) override {
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    return it->second;
  }
  bool set(const std::string& key, const std::string& value) override {
    if (failWrites) return false;
    data[key] = value;
    return true;
  }
  bool remove(const std::string& key) override { return data.erase(key) > 0; }

  std::map<std::string, std::string> data;
  bool failWrites = false;
};

}  // namespace rw::ui::testing
