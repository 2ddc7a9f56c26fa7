// The compiled app's boundary with the page. The host runtime (web/host.js) calls the exported
// rw_* functions with what the user did; the app answers through the Host below, whose calls go
// to the host runtime's `Module.host` object. Strings cross as UTF-8.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/json.h"
#include "platform/web/web_services.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/inspector.h"

namespace {

EM_JS(void, rwh_set_html, (const char* id, const char* markup),
      { Module.host.setHtml(UTF8ToString(id), UTF8ToString(markup)); });
EM_JS(void, rwh_patch_html, (const char* id, int kind, int index, const char* markup, int length, const char* name),
      { Module.host.patchHtml(UTF8ToString(id), kind, index, UTF8ToString(markup, length), UTF8ToString(name)); });
EM_JS(void, rwh_set_text, (const char* id, const char* text),
      { Module.host.setText(UTF8ToString(id), UTF8ToString(text)); });
EM_JS(void, rwh_set_attr, (const char* id, const char* name, const char* value),
      { Module.host.setAttr(UTF8ToString(id), UTF8ToString(name), value ? UTF8ToString(value) : null); });
EM_JS(void, rwh_set_class, (const char* id, const char* cls, int on),
      { Module.host.setClass(UTF8ToString(id), UTF8ToString(cls), !!on); });
EM_JS(void, rwh_set_value, (const char* id, const char* value),
      { Module.host.setValue(UTF8ToString(id), UTF8ToString(value)); });
EM_JS(void, rwh_focus, (const char* id), { Module.host.focus(UTF8ToString(id)); });
EM_JS(void, rwh_focus_first, (const char* id, const char* selector),
      { Module.host.focusFirst(UTF8ToString(id), UTF8ToString(selector)); });
EM_JS(void, rwh_select_text, (const char* id), { Module.host.selectText(UTF8ToString(id)); });
EM_JS(void, rwh_click, (const char* id), { Module.host.click(UTF8ToString(id)); });
EM_JS(void, rwh_scroll_to_top, (const char* id), { Module.host.scrollToTop(UTF8ToString(id)); });
EM_JS(int, rwh_open_window, (const char* url), { return Module.host.openWindow(UTF8ToString(url)) ? 1 : 0; });
EM_JS(int, rwh_measure, (const char* id, double* box), {
  const r = Module.host.measure(UTF8ToString(id));
  if (!r) return 0;
  HEAPF64[box >> 3] = r.left;
  HEAPF64[(box >> 3) + 1] = r.top;
  HEAPF64[(box >> 3) + 2] = r.width;
  HEAPF64[(box >> 3) + 3] = r.height;
  return 1;
});
EM_JS(void, rwh_next_frame, (const char* name), { Module.host.nextFrame(UTF8ToString(name)); });
EM_JS(void, rwh_after_paint, (const char* name), { Module.host.afterPaint(UTF8ToString(name)); });
EM_JS(void, rwh_download, (const char* name, const unsigned char* data, int length, const char* mime),
      { Module.host.download(UTF8ToString(name), HEAPU8.slice(data, data + length), UTF8ToString(mime)); });
EM_JS(void, rwh_fetch_file, (const char* source, const char* url, const char* name),
      { Module.host.fetchFile(UTF8ToString(source), UTF8ToString(url), UTF8ToString(name)); });
EM_JS(void, rwh_warn, (const char* message), { Module.host.warn(UTF8ToString(message)); });
EM_JS(void, rwh_print, (), { Module.host.print(); });
EM_JS(void, rwh_start_timer, (const char* name, int ms), { Module.host.startTimer(UTF8ToString(name), ms); });
EM_JS(void, rwh_cancel_timer, (const char* name), { Module.host.cancelTimer(UTF8ToString(name)); });
EM_JS(void, rwh_shell_invoke, (int request, const char* command, const char* args),
      { Module.host.shellInvoke(request, UTF8ToString(command), UTF8ToString(args)); });
EM_JS(void, rwh_shell_listen, (const char* event), { Module.host.shellListen(UTF8ToString(event)); });

std::string z(std::string_view s) { return std::string(s); }

class WebHost final : public rw::ui::Host {
 public:
  void setHtml(std::string_view id, std::string_view markup) override { rwh_set_html(z(id).c_str(), z(markup).c_str()); }
  void patchHtml(std::string_view id, const std::vector<rw::ui::HtmlPatch>& patch) override {
    const std::string region(id);
    for (const rw::ui::HtmlPatch& step : patch)
      rwh_patch_html(region.c_str(), static_cast<int>(step.kind), static_cast<int>(step.index), step.markup.data(),
                     static_cast<int>(step.markup.size()), z(step.name).c_str());
  }
  void setText(std::string_view id, std::string_view text) override { rwh_set_text(z(id).c_str(), z(text).c_str()); }
  void setAttr(std::string_view id, std::string_view name, std::string_view value) override {
    rwh_set_attr(z(id).c_str(), z(name).c_str(), z(value).c_str());
  }
  void removeAttr(std::string_view id, std::string_view name) override {
    rwh_set_attr(z(id).c_str(), z(name).c_str(), nullptr);
  }
  void setClass(std::string_view id, std::string_view cls, bool on) override {
    rwh_set_class(z(id).c_str(), z(cls).c_str(), on ? 1 : 0);
  }
  void setValue(std::string_view id, std::string_view value) override { rwh_set_value(z(id).c_str(), z(value).c_str()); }
  void focus(std::string_view id) override { rwh_focus(z(id).c_str()); }
  void focusFirst(std::string_view id, std::string_view selector) override {
    rwh_focus_first(z(id).c_str(), z(selector).c_str());
  }
  void selectText(std::string_view id) override { rwh_select_text(z(id).c_str()); }
  void click(std::string_view id) override { rwh_click(z(id).c_str()); }
  void scrollToTop(std::string_view id) override { rwh_scroll_to_top(z(id).c_str()); }
  bool openWindow(std::string_view url) override { return rwh_open_window(z(url).c_str()) != 0; }
  std::optional<rw::ui::WindowBox> measure(std::string_view id) override {
    double box[4] = {0, 0, 0, 0};
    if (!rwh_measure(z(id).c_str(), box)) return std::nullopt;
    return rw::ui::WindowBox{box[0], box[1], box[2], box[3]};
  }
  void nextFrame(rw::ui::Timer timer) override { rwh_next_frame(z(rw::ui::timerName(timer)).c_str()); }
  void afterPaint(rw::ui::Timer timer) override { rwh_after_paint(z(rw::ui::timerName(timer)).c_str()); }
  void download(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string_view mime) override {
    rwh_download(z(name).c_str(), bytes.data(), static_cast<int>(bytes.size()), z(mime).c_str());
  }
  void warn(std::string_view message) override { rwh_warn(z(message).c_str()); }
  void print() override { rwh_print(); }
  void fetchFile(rw::ui::FileSource source, std::string_view url, std::string_view name) override {
    rwh_fetch_file(z(rw::ui::fileSourceName(source)).c_str(), z(url).c_str(), z(name).c_str());
  }
  void startTimer(rw::ui::Timer timer, int ms) override { rwh_start_timer(z(rw::ui::timerName(timer)).c_str(), ms); }
  void cancelTimer(rw::ui::Timer timer) override { rwh_cancel_timer(z(rw::ui::timerName(timer)).c_str()); }
  void shellInvoke(std::string_view command, std::string_view args, std::function<void(bool, std::string)> done) override {
    int request = next_++;
    pending_[request] = std::move(done);
    rwh_shell_invoke(request, z(command).c_str(), z(args).c_str());
  }
  void shellListen(std::string_view event) override { rwh_shell_listen(z(event).c_str()); }

  void complete(int request, bool ok, std::string text) {
    auto it = pending_.find(request);
    if (it == pending_.end()) return;
    auto done = std::move(it->second);
    pending_.erase(it);
    done(ok, std::move(text));
  }

 private:
  int next_ = 1;
  std::map<int, std::function<void(bool, std::string)>> pending_;
};

WebHost& host() {
  static WebHost h;
  return h;
}

rw::ui::App& app() {
  static rw::ui::App a(host());
  return a;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void rw_boot(const char* factsJson) {
  rw::platform::installWebServices();
  rw::ui::StartFacts facts;
  try {
    rw::json::Value f = rw::json::parse(factsJson);
    facts.coarsePointer = f["coarsePointer"].truthy();
    facts.prefersDark = f["prefersDark"].truthy();
    facts.shellPresent = f["shellPresent"].truthy();
    facts.shellTestMode = f["shellTestMode"].truthy();
    facts.userAgent = f["userAgent"].asString();
    facts.maxTouchPoints = static_cast<int>(f["maxTouchPoints"].asNumber());
    facts.canvas = {f["canvasWidth"].asNumber(), f["canvasHeight"].asNumber(), f["canvasLeft"].asNumber(),
                     f["canvasTop"].asNumber()};
    for (const auto& [k, v] : f["params"].members()) facts.params[k] = v.asString();
  } catch (const std::exception&) {
    // Missing facts: start with the defaults.
  }
  app().boot(facts);
}

EMSCRIPTEN_KEEPALIVE int rw_command(const char* id) { return app().runCommand(id) ? 1 : 0; }

// Whether the registry has a command for the id (tests).
EMSCRIPTEN_KEEPALIVE int rw_command_known(const char* id) { return rw::ui::findCommand(id) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void rw_timer(const char* name) {
  if (std::optional<rw::ui::Timer> timer = rw::ui::timerNamed(name)) app().onTimer(*timer);
}

EMSCRIPTEN_KEEPALIVE void rw_shell_done(int request, int ok, const char* text) { host().complete(request, ok != 0, text); }

EMSCRIPTEN_KEEPALIVE void rw_shell_event(const char* event, const char* payload) { app().onShellEvent(event, payload); }

EMSCRIPTEN_KEEPALIVE void rw_prefers_dark(int dark) { app().onPrefersDark(dark != 0); }

EMSCRIPTEN_KEEPALIVE void rw_toast(const char* message) { app().toast(message); }

EMSCRIPTEN_KEEPALIVE int rw_key(const char* key, int ctrl, int shift, int alt, int meta, int inTextField) {
  return app().onKey(key, ctrl != 0, shift != 0, alt != 0, meta != 0, inTextField != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void rw_dialog(const char* value, const char* fieldsJson) {
  rw::ui::DialogAnswer answer;
  answer.value = value;
  try {
    const rw::json::Value fields = rw::json::parse(fieldsJson);  // kept alive for the loop
    for (const auto& [k, v] : fields.members()) answer.fields[k] = v.asString();
  } catch (const std::exception&) {
  }
  app().onDialog(std::move(answer));
}

EMSCRIPTEN_KEEPALIVE void rw_pointer(const char* json) {
  if (std::optional<rw::ui::PointerInput> input = rw::ui::readPointerInput(json)) app().onPointer(*input);
}

// The last request for the context menu as JSON {"obj","x","y"}, or null (tests).
EMSCRIPTEN_KEEPALIVE const char* rw_context_request() {
  static std::string text;
  const auto& request = app().contextMenuRequest();
  if (!request) return "null";
  rw::json::Value record = rw::json::Value::object();
  record.set("obj", rw::json::Value::string(request->objectKey));
  record.set("x", rw::json::Value::number(request->clientX));
  record.set("y", rw::json::Value::number(request->clientY));
  text = rw::json::write(record);
  return text.c_str();
}

// The pointer on a widget of the window (data-ui): phase, target, window point.
EMSCRIPTEN_KEEPALIVE void rw_ui(const char* phaseName, const char* target, double x, double y) {
  std::optional<rw::ui::WidgetPhase> phase = rw::ui::widgetPhaseNamed(phaseName);
  if (!phase) return;
  rw::ui::WidgetInput input;
  input.phase = *phase;
  input.target = target;
  input.x = x;
  input.y = y;
  app().onWidget(input);
}

// A context-menu request on a control carrying data-context-cmd (a GenoMap tab) at a window point.
EMSCRIPTEN_KEEPALIVE void rw_context_command(const char* id, double x, double y) { app().runContextCommand(id, x, y); }

// The current document's XML text (automation and tests); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* rw_document_xml() {
  static std::string xml;
  xml = app().document().toXml();
  return xml.c_str();
}

// Bytes held by the undo and redo snapshots (benchmarks).
EMSCRIPTEN_KEEPALIVE double rw_snapshot_bytes() {
  return static_cast<double>(app().session().undoStack().bytes() + app().session().redoStack().bytes());
}

// The markup the app last drew into the world group, for tests that check what the page holds.
EMSCRIPTEN_KEEPALIVE const char* rw_world_markup() {
  static std::string markup;
  markup = app().drawnWorld();
  return markup.c_str();
}

// Median time in milliseconds of drawing the active GenoMap `runs` times (benchmarks).
EMSCRIPTEN_KEEPALIVE double rw_time_render(int runs) {
  std::vector<double> times;
  const rw::GenogramDocument& doc = app().document();
  for (int i = 0; i < runs; ++i) {
    double t0 = emscripten_get_now();
    std::string markup = rw::SvgRenderer(doc, doc.activeMap(), {}, app().renderOptions()).render();
    times.push_back(emscripten_get_now() - t0);
  }
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

// Builds the menu bar and the toolbars again, with the glyph cache emptied first when asked
// (benchmarks: the first build of every glyph).
EMSCRIPTEN_KEEPALIVE void rw_rebuild_toolbars(int clearGlyphs) {
  if (clearGlyphs) app().glyphs().clear();
  app().rebuildMenusAndToolbars();
}

// Median time in milliseconds of one toolbar refresh after the selection changed between the
// document's first person and nothing, `runs` times (benchmarks); the selection is left empty.
EMSCRIPTEN_KEEPALIVE double rw_time_toolbar_refresh(int runs) {
  std::vector<double> times;
  const auto people = app().document().individuals();
  const std::string person = people.empty() ? std::string() : std::string(people.front()->attr("ID"));
  for (int i = 0; i < runs; ++i) {
    if (i % 2 == 0 && !person.empty()) app().selection().replace({person});
    else app().selection().clear();
    const double t0 = emscripten_get_now();
    app().refreshToolbars();
    times.push_back(emscripten_get_now() - t0);
  }
  app().selection().clear();
  app().refreshToolbars();
  std::sort(times.begin(), times.end());
  return times.empty() ? 0 : times[times.size() / 2];
}

// The page is being hidden or left: what is pending is written now.
EMSCRIPTEN_KEEPALIVE void rw_page_hidden() { app().flushRecoveryCopy(); }

EMSCRIPTEN_KEEPALIVE void rw_wheel(double deltaY, double x, double y) { app().onWheel(deltaY, x, y); }

EMSCRIPTEN_KEEPALIVE void rw_field(const char* id, const char* value) { app().onField(id, value); }

// A field's value at a keystroke (the value is in the app's heap: a pasted text may be long).
EMSCRIPTEN_KEEPALIVE void rw_input(const char* id, const char* value) { app().onInput(id, value); }

// A field of the details panel, committed for the objects the panel showed (`scope`).
EMSCRIPTEN_KEEPALIVE void rw_panel_field(const char* scope, const char* id, const char* value) {
  rw::ui::commitInspectorField(app(), scope, id, value);
}

EMSCRIPTEN_KEEPALIVE void rw_resize(double width, double height, double left, double top) {
  app().onResize({width, height, left, top});
}

// Files arrive one call each; the batch goes to the app with the last one.
EMSCRIPTEN_KEEPALIVE void rw_file(const char* sourceName, int index, int count, const char* name,
                                  const unsigned char* data, int length) {
  static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> batch;
  std::optional<rw::ui::FileSource> source = rw::ui::fileSourceNamed(sourceName);
  if (!source) return;
  if (count == 0) {  // a fetch that failed
    app().onFiles(*source, {});
    return;
  }
  if (index == 0) batch.clear();
  batch.emplace_back(name, std::vector<std::uint8_t>(data, data + length));
  if (index + 1 >= count) {
    auto files = std::move(batch);
    batch.clear();
    app().onFiles(*source, std::move(files));
  }
}

}  // extern "C"

int main() { return 0; }
