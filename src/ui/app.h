// The editor's state and its reactions to what the page reports: start-up, commands, timers and
// shell events. Everything the window shows is produced here and handed to the Host.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host.h"

namespace rw::ui {

// What the page tells the app once at start.
struct StartFacts {
  bool coarsePointer = false;  // the primary pointer is coarse
  bool prefersDark = false;    // the system prefers a dark theme
  bool shellPresent = false;   // the desktop shell's command bridge was found
  bool shellTestMode = false;  // the shell runs under a test that wants arrivals reported
  std::string userAgent;
  int maxTouchPoints = 0;
  std::map<std::string, std::string> params;  // page address parameters
};

bool decideIosStyle(const StartFacts& facts);
bool decideTouchMode(const StartFacts& facts, bool iosStyle);

// "N people on “Map” · M in document · F families"
std::string peopleStatus(int peopleOnMap, std::string_view mapName, int peopleInDocument, int families);
// "[K selected · ]P photos linked" or "[K selected · ]Photos not linked"
std::string selectionStatus(std::size_t selected, int photosLinked);

struct AppState {
  std::string docName = "Untitled.gno";
  std::vector<std::string> selection;
  std::vector<std::string> undoStack, redoStack;
  std::string inspectorTab = "details";
  bool gridLines = true;
  bool readOnly = false;
  // Theme attribute: "light", "dark" or empty (follow the system).
  std::string theme;
};

class App {
 public:
  static constexpr int toastMilliseconds = 2600;

  explicit App(Host& host) : host_(host) {}

  void boot(const StartFacts& facts);
  // Runs a command id from any control; unknown ids do nothing. Gives whether the id was known.
  bool runCommand(std::string_view id);
  void onTimer(std::string_view name);
  void onShellEvent(std::string_view event, std::string_view payloadJson);
  // The system's dark preference changed.
  void onPrefersDark(bool dark);

  void toast(std::string_view message);
  void redraw();

  const AppState& state() const { return state_; }
  bool touchMode() const { return touchMode_; }
  bool iosStyle() const { return iosStyle_; }
  bool isDark() const;
  bool panelShown(bool right) const { return right ? !noRight_ : !noLeft_; }

  // A document handed over from outside (shell, drop, picker). Until the document model is
  // wired in this only records the name.
  void openFile(std::string name, std::vector<std::uint8_t> bytes);

 private:
  void deliverShellFiles();
  void setPanel(bool right, bool hidden);

  Host& host_;
  AppState state_;
  StartFacts facts_;
  bool touchMode_ = false;
  bool iosStyle_ = false;
  bool noLeft_ = false;
  bool noRight_ = false;
};

}  // namespace rw::ui
