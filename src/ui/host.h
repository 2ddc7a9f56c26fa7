// What the app asks of the page. The page's host runtime (web/host.js) carries these out on the
// window's elements; the app never touches the page any other way. Natively, tests use a host
// that records the calls.
//
// Elements are addressed by their id; the empty id addresses the window's root element, which
// carries the window classes (touch, ios, no-left, no-right, read-only) and the theme attribute.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/keyed_markup.h"

namespace rw::ui {

// The app's one-shot timers; the page knows them by name.
enum class Timer {
  toast,     // hides the transient message
  recovery,  // writes the pending recovery copy
  warmUp,    // runs the document paths once on a sample (see warm_up.h)
  fit,       // fits the view at the first display frame
  print,     // prints the prepared print sheet once it is laid out
  toolHold,  // a toolbar tool held down in touch mode long enough to show its tip
  glyphs,    // draws the toolbars' glyphs once the window is on screen
  longPress, // a finger or pen held still on the canvas opens the context menu
  longWork,  // starts long work once the frame that says so is on screen (ui/long_work.h)
};
std::string_view timerName(Timer timer);
std::optional<Timer> timerNamed(std::string_view name);

// Where files handed to the app come from: the hidden pickers by their element id, a drop on
// the window, or the document named by the page address (`open`). `pickFile` is the picker of
// one-off questions for a file (App::chooseFile).
enum class FileSource { open, file, drop, photoFile, photoFolder, photoPick, pickFile };
std::string_view fileSourceName(FileSource source);
std::optional<FileSource> fileSourceNamed(std::string_view name);

// A rectangle of the window in pixels, as the page lays it out.
struct WindowBox {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

class Host {
 public:
  virtual ~Host() = default;

  // Replaces the markup inside an element. Texts from the document are escaped by the caller.
  virtual void setHtml(std::string_view id, std::string_view markup) = 0;
  // Removes, inserts and replaces children of an element by position, step after step (see
  // patchBetween), leaving the other children as they are.
  virtual void patchHtml(std::string_view id, const std::vector<HtmlPatch>& patch) = 0;
  virtual void setText(std::string_view id, std::string_view text) = 0;
  // Sets an attribute; `remove` takes it away.
  virtual void setAttr(std::string_view id, std::string_view name, std::string_view value) = 0;
  virtual void removeAttr(std::string_view id, std::string_view name) = 0;
  virtual void setClass(std::string_view id, std::string_view cls, bool on) = 0;
  // The current value of an input field.
  virtual void setValue(std::string_view id, std::string_view value) = 0;
  virtual void focus(std::string_view id) = 0;
  // Focuses the first element inside the element `id` that matches the CSS selector.
  virtual void focusFirst(std::string_view id, std::string_view selector) = 0;
  // Focuses a text field and selects all of its text.
  virtual void selectText(std::string_view id) { focus(id); }
  // Opens a hidden file picker as a click on it would.
  virtual void click(std::string_view id) = 0;
  // Scrolls the content of an element back to its top; a host that shows nothing ignores it.
  virtual void scrollToTop(std::string_view id) { (void)id; }
  // Opens the address in a new browser window that has no access back to the page; false when
  // no window could be opened (a host without windows opens none).
  virtual bool openWindow(std::string_view url) {
    (void)url;
    return false;
  }
  // Where an element is laid out now (the window itself for the empty id); nothing when the
  // element is missing or the host lays nothing out.
  virtual std::optional<WindowBox> measure(std::string_view id) {
    (void)id;
    return std::nullopt;
  }

  // One-shot timers by name; starting a running timer restarts it. The page reports expiry
  // through the app's onTimer.
  virtual void startTimer(Timer timer, int milliseconds) = 0;
  virtual void cancelTimer(Timer timer) = 0;
  // Reports the timer through onTimer at the next display frame.
  virtual void nextFrame(Timer timer) = 0;
  // Reports the timer through onTimer once the next frame has been painted (a host that paints
  // nothing reports it at the next frame).
  virtual void afterPaint(Timer timer) { nextFrame(timer); }

  // Starts a browser download of the bytes under the name (the address is released 2000 ms
  // later).
  virtual void download(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string_view mime) = 0;
  // Fetches a file of the page's own origin; it arrives through the app's onFiles with `source`
  // and `name`, or, on any failure, through onFiles with no files.
  virtual void fetchFile(FileSource source, std::string_view url, std::string_view name) = 0;
  // A warning on the platform's console.
  virtual void warn(std::string_view message) = 0;
  // Opens the browser's print dialog for the page, whose print style shows only the print sheet
  // (`printSheet`); the sheet is emptied once printing is over.
  virtual void print() = 0;

  // The desktop shell's command channel: `done` receives (ok, JSON result or error message).
  // Only called when the start-up facts say the shell is present.
  virtual void shellInvoke(std::string_view command, std::string_view argsJson,
                           std::function<void(bool, std::string)> done) = 0;
  // Subscribes to a shell event; payloads reach the app's onShellEvent.
  virtual void shellListen(std::string_view event) = 0;
};

}  // namespace rw::ui
