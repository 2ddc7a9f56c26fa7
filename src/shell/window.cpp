/*
 * Implements the shell's window and its GTK host. GtkHost turns the bridge's dialog and browser
 * requests into native GTK file choosers and a default-handler launch. Shell builds a WebKit view
 * that loads the page from the compiled-in asset bundle through its own scheme. Requests for that
 * scheme arrive in serve; messages from the page arrive in message, which passes them to the
 * bridge and replies when the bridge answers; emit sends events back by evaluating script. Closing
 * takes two steps: closeRequest asks the page to save, and finishClose ends the close on the
 * page's answer or after a grace timer, while the destroy handler resets all window state so
 * present can build again.
 */
#include "shell/window.h"

#include <libsoup/soup.h>

#include <memory>

#include "rootweaver_version.h"
#include "shell/embedded.h"
#include "shell/web_assets.h"

namespace rw::shell {

namespace {

// Deleter for a unique_ptr over memory that GLib hands back for the caller to release with g_free.
// GText owns such strings, so every early return below still frees them.
template <typename T>
struct GFreeDeleter {
  void operator()(T* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeDeleter<char>>;

// Adds one named chooser filter per entry, each accepting that entry's suffixes. An empty list
// adds no filters at all.
void addFilters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    // Suffixes match in any letter case.
    for (const std::string& ext : f.extensions) gtk_file_filter_add_suffix(filter, ext.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    // The chooser keeps its own reference, so the one from gtk_file_filter_new is dropped here.
    g_object_unref(filter);
  }
}

// Gives the local file-system path of a chosen file, or nothing when GIO has no local path for it.
// Such files are left out of the results rather than passed on.
std::optional<std::string> localPath(GFile* file) {
  GText path(g_file_get_path(file));
  if (!path) return std::nullopt;
  return std::string(path.get());
}

// Heap holder for the caller's callback, because signal user data is a bare pointer. openDialog
// allocates it, and onOpenResponse takes it back and deletes it.
struct OpenCall {
  std::function<void(std::vector<std::string>)> done;
};

void onOpenResponse(GtkNativeDialog* dialog, int response, gpointer data) {
  // Takes back ownership of the holder made in openDialog, so it is deleted when this handler
  // returns, after done has run.
  std::unique_ptr<OpenCall> call(static_cast<OpenCall*>(data));
  std::vector<std::string> paths;
  // Any response other than accept, such as a cancel or a closed dialog, still reaches done, with
  // an empty list.
  if (response == GTK_RESPONSE_ACCEPT) {
    GListModel* files = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
    const guint n = g_list_model_get_n_items(files);
    for (guint i = 0; i < n; ++i) {
      GFile* file = G_FILE(g_list_model_get_item(files, i));
      if (std::optional<std::string> path = localPath(file)) paths.push_back(std::move(*path));
      g_object_unref(file);
    }
    g_object_unref(files);
  }
  // The dialog is torn down here, and the reference from gtk_file_chooser_native_new is released
  // before done runs.
  gtk_native_dialog_destroy(dialog);
  g_object_unref(dialog);
  call->done(std::move(paths));
}

struct SaveCall {
  std::function<void(std::optional<std::string>)> done;
};

// Delivers one chosen path, or nothing on cancel or when the chosen file has no local path.
void onSaveResponse(GtkNativeDialog* dialog, int response, gpointer data) {
  std::unique_ptr<SaveCall> call(static_cast<SaveCall*>(data));
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    // Even on accept there may be no file; path then stays empty.
    if (GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))) {
      path = localPath(file);
      g_object_unref(file);
    }
  }
  gtk_native_dialog_destroy(dialog);
  g_object_unref(dialog);
  call->done(std::move(path));
}

}  // namespace

// Shows a native open dialog, modal to the window set by setParent, and returns at once. done is
// called later from onOpenResponse with the chosen local paths.
void GtkHost::openDialog(const OpenDialogOptions& options,
                         std::function<void(std::vector<std::string>)> done) {
  // The title and button labels are left null, so the toolkit's defaults apply. The directory
  // option switches the action to folder selection.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      nullptr, parent_,
      options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
      nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), options.multiple);
  // A folder is chosen as a whole: the page filters its files itself.
  if (!options.directory) addFilters(GTK_FILE_CHOOSER(dialog), options.filters);
  // The holder is handed to the signal as user data. onOpenResponse frees it, so that handler must
  // stay its only owner.
  g_signal_connect(dialog, "response", G_CALLBACK(onOpenResponse), new OpenCall{std::move(done)});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Shows a modal save dialog and returns at once; done gets the chosen path later through
// onSaveResponse. The default path is split at its last '/' into a folder and a file name.
void GtkHost::saveDialog(const SaveDialogOptions& options,
                         std::function<void(std::optional<std::string>)> done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      nullptr, parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  addFilters(chooser, options.filters);
  // The default path is usually a bare file name; a folder in front of it opens that folder.
  const std::string& suggested = options.defaultPath;
  // For "letters/family.gno" slash is 7: the folder "letters" is opened if it exists, and
  // "family.gno" becomes the suggested name. For "family.gno" no slash is found, so the whole text
  // is the name.
  const std::size_t slash = suggested.rfind('/');
  // slash > 0 skips a path like "/family.gno", whose folder part would be empty. A folder that
  // does not exist is ignored, and the dialog keeps its own starting folder.
  if (slash != std::string::npos && slash > 0) {
    const std::string folder = suggested.substr(0, slash);
    if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) {
      GFile* dir = g_file_new_for_path(folder.c_str());
      gtk_file_chooser_set_current_folder(chooser, dir, nullptr);
      g_object_unref(dir);
    }
  }
  const std::string name = slash == std::string::npos ? suggested : suggested.substr(slash + 1);
  // A default path ending in '/' gives an empty name, and then no name is suggested.
  if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
  g_signal_connect(dialog, "response", G_CALLBACK(onSaveResponse), new SaveCall{std::move(done)});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Opens the address in the desktop's default handler. On failure it returns false and sets error
// to GLib's message, or to "no browser" when the failure came with no message.
bool GtkHost::openWebAddress(const std::string& address, std::string& error) {
  GAppLaunchContext* context = nullptr;
  // With a window, the launch context of that window's display is used. Before build or after the
  // window closes, a null context is passed.
  if (parent_) {
    context = G_APP_LAUNCH_CONTEXT(
        gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(parent_))));
  }
  GError* failure = nullptr;
  const bool ok = g_app_info_launch_default_for_uri(address.c_str(), context, &failure);
  if (!ok) {
    error = failure ? failure->message : "no browser";
    g_clear_error(&failure);
  }
  // gdk_display_get_app_launch_context returns a new reference, which is released whether or not
  // the launch worked.
  if (context) g_object_unref(context);
  return ok;
}

namespace {

// Trampoline from WebKit's scheme callback to Shell::serve. The user data is the Shell registered
// in build.
void onSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  static_cast<Shell*>(data)->serve(request);
}

// Trampoline for messages from the page. Returning TRUE tells WebKit that a reply will be given,
// which message does, possibly later.
gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer data) {
  static_cast<Shell*>(data)->message(value, reply);
  return TRUE;
}

// Only the page's own origin is shown; downloads the page starts (blob: and data: addresses)
// are saved, never shown in its place; anything else is refused.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  // Each handled case returns TRUE once it has decided; FALSE leaves the decision to WebKit's
  // default handling.
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      // The address is the one being navigated to. A request without an address is ignored, the
      // same as a refused one.
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (uri && navigationAllowed(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    // Requests for new windows are always refused, whatever their address.
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      // Only the top-level document's own response is checked; subresources and frames keep the
      // default handling.
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
      const char* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response));
      if (uri && isOwnPage(uri)) return FALSE;
      const std::string_view text = uri ? uri : "";
      // substr(0, 5) of an address shorter than five characters is the whole address, so it simply
      // fails to match. A main-frame blob: or data: response is saved as a download. Anything
      // else, including a response with no address, is ignored.
      if (text.substr(0, 5) == "blob:" || text.substr(0, 5) == "data:") {
        webkit_policy_decision_download(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

gboolean onPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  // The page may use the clipboard; location, camera, notifications and the rest are refused.
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  // TRUE marks the request as handled, so no default handling applies.
  return TRUE;
}

// How long a closing window waits for the page to write what it holds.
constexpr guint kCloseGraceMilliseconds = 1000;

}  // namespace

// bridge_ is given pending_ and host_. Both are declared before it in the class, so both are built
// before it; reordering those members would hand the bridge unbuilt objects.
Shell::Shell(GtkApplication* app, std::vector<std::string> documents, std::string testReport)
    : app_(app), pending_(std::move(documents)), bridge_(pending_, host_, std::move(testReport)) {}

// assets_ is set only by build, so it stays null when the window was never built.
Shell::~Shell() {
  if (assets_) g_resource_unref(assets_);
}

// Builds only while no window exists. After the window is destroyed, window_ is null again, so the
// next call builds afresh.
bool Shell::present() {
  if (!window_ && !build()) return false;
  gtk_window_present(window_);
  return true;
}

bool Shell::build() {
  // The bundle is wrapped without copying, so g_bytes_new_static needs its bytes to live for the
  // whole program. The resource keeps its own reference to the bytes, so this one is released at
  // once.
  const std::string_view bundle = webBundle();
  GBytes* bytes = g_bytes_new_static(bundle.data(), bundle.size());
  assets_ = g_resource_new_from_data(bytes, nullptr);
  g_bytes_unref(bytes);
  // An unreadable bundle fails the build before any WebKit state is set up.
  if (!assets_) return false;

  WebKitWebContext* context = webkit_web_context_get_default();
  // Every request of the own scheme in the default context goes to serve on this Shell. The Shell
  // is passed as plain user data, with no destroy notify.
  webkit_web_context_register_uri_scheme(context, std::string(kScheme).c_str(), onSchemeRequest,
                                         this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // A secure context (Web Crypto needs one) whose own fetches and module scripts are allowed.
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kScheme).c_str());

  // Local storage and IndexedDB persist per user.
  GText base(g_build_filename(g_get_user_data_dir(), "rootweaver", nullptr));
  GText dataDir(g_build_filename(base.get(), "data", nullptr));
  GText cacheDir(g_build_filename(base.get(), "cache", nullptr));
  // The shared parent folder is created first, readable only by the user (mode 0700). The network
  // session is given the data and cache folders inside it.
  g_mkdir_with_parents(base.get(), 0700);
  WebKitNetworkSession* session = webkit_network_session_new(dataDir.get(), cacheDir.get());

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Messages from the page arrive through one handler with replies, registered in the default
  // script world. Its name must match the detail of the signal connected below.
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(content, "rootweaver",
                                                                              nullptr)) {
    // Without the handler the page cannot reach the shell, so the objects made so far are released
    // and build fails.
    g_object_unref(content);
    g_object_unref(session);
    return false;
  }
  g_signal_connect(content, "script-message-with-reply-received::rootweaver",
                   G_CALLBACK(onScriptMessage), this);
  // The bridge script's text is finished here with a call on the test-mode flag, so bridgeScript
  // must end in an expression that can be called.
  std::string script(bridgeScript());
  script += bridge_.testMode() ? "(true);\n" : "(false);\n";
  // The script is injected into the top frame only, at document start, so the bridge exists before
  // the page's own scripts run.
  WebKitUserScript* userScript = webkit_user_script_new(
      script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, userScript);
  webkit_user_script_unref(userScript);

  // These settings turn off developer tools, script-opened windows, file-URL access and swipe
  // navigation. Console output goes to stdout only in test mode.
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, bridge_.testMode());
  // The page can tell the shell's version from its user agent ("Rootweaver/0.1.1").
  webkit_settings_set_user_agent_with_application_details(settings, kProductName, rw::kVersion);

  // The view takes its own reference to each construct property, so the local references to
  // settings, content and session are dropped right after.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                       "network-session", session, "user-content-manager", content,
                                       "settings", settings, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_object_unref(session);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(onPermissionRequest), this);

  // The window's default size is kWidth by kHeight, and it cannot shrink below kMinWidth by
  // kMinHeight.
  window_ = GTK_WINDOW(gtk_application_window_new(app_));
  gtk_widget_set_name(GTK_WIDGET(window_), "main");
  gtk_window_set_title(window_, kProductName);
  gtk_window_set_default_size(window_, kWidth, kHeight);
  gtk_widget_set_size_request(GTK_WIDGET(window_), kMinWidth, kMinHeight);
  gtk_window_set_child(window_, GTK_WIDGET(view_));
  // From here on, dialogs are modal to this window.
  host_.setParent(window_);
  // The window is gone once closed; closing it ends the program.
  g_signal_connect_swapped(window_, "destroy", G_CALLBACK(+[](Shell* self) {
                             // Clearing window_ and view_ lets present build anew and makes emit
                             // and closeRequest do nothing. Removing the grace timer and resetting
                             // closing_ stop a late timer or page answer from destroying a later
                             // window. The host loses its parent, so new dialogs are not attached
                             // to a window that is gone.
                             self->window_ = nullptr;
                             self->view_ = nullptr;
                             if (self->closeTimer_) g_source_remove(self->closeTimer_);
                             self->closeTimer_ = 0;
                             self->closing_ = false;
                             self->host_.setParent(nullptr);
                           }),
                           this);

  // Closing the window first tells the page that it is being left, so that it writes what it
  // still holds (the recovery copy follows edits by a moment); a page that does not answer
  // within a second does not keep the window open.
  g_signal_connect_swapped(window_, "close-request", G_CALLBACK(+[](Shell* self) -> gboolean {
                             // TRUE stops GTK from closing the window while the page is asked;
                             // FALSE lets the close go ahead.
                             return self->closeRequest() ? TRUE : FALSE;
                           }),
                           this);

  webkit_web_view_load_uri(view_, std::string(kStartPage).c_str());
  return true;
}

bool Shell::closeRequest() {
  if (closing_ || !view_) return false;  // the second request, or nothing to ask: close now
  // closing_ marks the wait. Both the timer and the page's answer lead to finishClose, and
  // whichever comes first closes the window.
  closing_ = true;
  closeTimer_ = g_timeout_add(kCloseGraceMilliseconds, +[](gpointer data) -> gboolean {
    auto* self = static_cast<Shell*>(data);
    // Cleared before finishClose so that finishClose does not try to remove the source that is
    // running. Returning G_SOURCE_REMOVE then ends the timer.
    self->closeTimer_ = 0;
    self->finishClose();
    return G_SOURCE_REMOVE;
  }, this);
  // The script's result and any error are discarded, so even a failed evaluation ends the wait at
  // once.
  webkit_web_view_evaluate_javascript(
      view_, "window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}));", -1, nullptr,
      nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value) g_object_unref(value);
        g_clear_error(&error);
        static_cast<Shell*>(data)->finishClose();
      },
      this);
  return true;
}

void Shell::finishClose() {
  // Whichever comes first, the page's answer or the grace timer, closes the window; the other
  // then finds nothing to do (the timer is dropped with the window, so it cannot close a window
  // built later).
  if (closeTimer_) g_source_remove(closeTimer_);
  closeTimer_ = 0;
  // gtk_window_destroy runs the destroy handler from build, which resets closing_, so a later call
  // finds nothing to close.
  if (closing_ && window_) gtk_window_destroy(window_);
}

// Answers one request of the own scheme from the bundled assets. Only the host "app" is served. An
// address that fails to parse, has another host, fails the path check or names no bundled resource
// gets a not-found error.
void Shell::serve(WebKitURISchemeRequest* request) {
  GError* error = nullptr;
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, &error);
  std::optional<std::string> resource;
  if (uri) {
    const char* host = g_uri_get_host(uri);
    // The path of a parsed address keeps its escapes; the assets are named without them.
    GText path(g_uri_unescape_string(g_uri_get_path(uri), nullptr));
    // The path is decoded before the lookup, so "/my%20file.css" becomes "/my file.css". A path
    // whose escapes cannot be decoded yields null and so no resource.
    if (host && std::string_view(host) == "app" && path) resource = assetResourcePath(path.get());
    g_uri_unref(uri);
  }
  g_clear_error(&error);
  GBytes* bytes = nullptr;
  if (resource) {
    bytes = g_resource_lookup_data(assets_, resource->c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  }
  // This branch is also reached when the lookup finds nothing for a name that passed the checks.
  if (!bytes) {
    error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s",
                        webkit_uri_scheme_request_get_uri(request));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The stream reads the looked-up bytes, and their length is given up front as the response size.
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  // The content type comes from the resource name's extension. It is sent both in the headers and
  // as the response's own type.
  const std::string type(mimeTypeFor(*resource));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  // Every asset carries the same policy. nosniff keeps the declared content type, and no-cache
  // requires a cached copy to be checked again before reuse.
  soup_message_headers_append(headers, "Content-Security-Policy",
                              std::string(kContentSecurityPolicy).c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  // Set after the headers, which would otherwise replace it.
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The local references are released once the request has been finished with the response.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Passes one string message to the bridge and replies when the bridge's callback runs, which may
// be after this method returns. A message that is not a string gets an error reply at once.
void Shell::message(JSCValue* value, WebKitScriptMessageReply* reply) {
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "malformed message");
    return;
  }
  GText text(jsc_value_to_string(value));
  JSCContext* context = jsc_value_get_context(value);
  // The context and the reply are kept alive for the callback, which sends the answer and then
  // releases both.
  g_object_ref(context);
  webkit_script_message_reply_ref(reply);
  bridge_.handle(text.get(), [reply, context](CommandResult result) {
    // A successful result comes back as a string value. A failed one rejects the page's call, with
    // its text as the error message.
    if (result.ok) {
      JSCValue* answer = jsc_value_new_string(context, result.text.c_str());
      webkit_script_message_reply_return_value(reply, answer);
      g_object_unref(answer);
    } else {
      webkit_script_message_reply_return_error_message(reply, result.text.c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
}

// Passes the desktop's open request to the intake along with the pending list. Each file opened is
// sent to the page as an "open-file" event.
void Shell::openRequest(const std::vector<std::string>& uris) {
  handleOpenRequest(pending_, uris, [this](const OpenedFile& file) { emit("open-file", toJson(file)); });
}

void Shell::emit(const std::string& event, const std::string& payloadJson) {
  // Events sent before the view exists, or after the window has closed, are dropped.
  if (!view_) return;
  // The payload travels as a string literal parsed in the page, which is quicker than a literal
  // for large byte arrays. Whether anyone listens is not checked.
  std::string script = "(function(){var s=window.rootweaverShell;if(s&&s._emit)s._emit(";
  appendJsonString(script, event);
  script += ",JSON.parse(";
  appendJsonString(script, payloadJson);
  script += "));})();";
  // The script is evaluated with its explicit length and no callback, so its result is not awaited
  // and errors are not reported.
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace rw::shell
