// The one application window: a WebKit web view showing the page from the program's own assets,
// with the page's bridge to the shell and the native dialogs.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/bridge.h"
#include "shell/intake.h"

namespace rw::shell {

inline constexpr const char* kApplicationId = "app.rootweaver.Rootweaver";
inline constexpr const char* kProductName = "Rootweaver";
inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 820;
inline constexpr int kMinWidth = 900;
inline constexpr int kMinHeight = 600;

// The dialogs and the browser, through GTK. Dialogs are modal to the window.
class GtkHost : public Host {
 public:
  void setParent(GtkWindow* parent) { parent_ = parent; }

  void openDialog(const OpenDialogOptions& options,
                  std::function<void(std::vector<std::string>)> done) override;
  void saveDialog(const SaveDialogOptions& options,
                  std::function<void(std::optional<std::string>)> done) override;
  bool openWebAddress(const std::string& address, std::string& error) override;

 private:
  GtkWindow* parent_ = nullptr;
};

class Shell {
 public:
  Shell(GtkApplication* app, std::vector<std::string> documents, std::string testReport);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Builds the window on first use and shows it. False when it cannot be built.
  bool present();

  // The desktop asked to open these addresses (the `open` signal of the application).
  void openRequest(const std::vector<std::string>& uris);

  // Handles one request for an address of the page's own scheme.
  void serve(WebKitURISchemeRequest* request);
  // Handles one message from the page.
  void message(JSCValue* value, WebKitScriptMessageReply* reply);

 private:
  bool build();
  // The window's close button: lets the page write what it holds, then closes. True while the
  // close waits for the page.
  bool closeRequest();
  // Ends a close that waited for the page (called by its answer and by the grace timer).
  void finishClose();
  void emit(const std::string& event, const std::string& payloadJson);

  GtkApplication* app_;
  Pending pending_;
  GtkHost host_;
  Bridge bridge_;
  GResource* assets_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool closing_ = false;
  guint closeTimer_ = 0;  // the grace timer of a close waiting for the page
};

}  // namespace rw::shell
