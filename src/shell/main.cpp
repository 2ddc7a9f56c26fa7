// Rootweaver's desktop shell: one window showing the interface page, with the documents named on
// the command line waiting for the page, and documents from later launches handed to the running
// window.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/intake.h"
#include "shell/window.h"

namespace {

[[noreturn]] void fatal() {
  std::fputs("error while building Rootweaver\n", stderr);
  std::exit(1);
}

// A second launch hands its documents to the running window. No extension test is made on this
// road; arguments that look like options are not documents.
void forwardToRunningWindow(GApplication* app, int argc, char** argv) {
  std::vector<GFile*> files;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-' || argv[i][0] == '\0') continue;
    files.push_back(g_file_new_for_commandline_arg(argv[i]));
  }
  if (files.empty()) {
    g_application_activate(app);
  } else {
    g_application_open(app, files.data(), static_cast<int>(files.size()), "");
  }
  for (GFile* f : files) g_object_unref(f);
  if (GDBusConnection* bus = g_application_get_dbus_connection(app)) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  }
}

void onActivate(GApplication*, gpointer data) {
  if (!static_cast<rw::shell::Shell*>(data)->present()) fatal();
}

void onOpen(GApplication*, GFile** files, int count, const char*, gpointer data) {
  auto* shell = static_cast<rw::shell::Shell*>(data);
  if (!shell->present()) fatal();
  std::vector<std::string> uris;
  for (int i = 0; i < count; ++i) {
    char* uri = g_file_get_uri(files[i]);
    if (uri) uris.emplace_back(uri);
    g_free(uri);
  }
  shell->openRequest(uris);
}

}  // namespace

int main(int argc, char** argv) {
  // The command-line documents are taken before anything else looks at the arguments.
  std::vector<std::string> documents = rw::shell::documentArguments(argc, argv);
  const char* report = std::getenv("ROOTWEAVER_TEST_REPORT");

  g_set_prgname("rootweaver");
  g_set_application_name(rw::shell::kProductName);
  if (!gtk_init_check()) fatal();

  GtkApplication* app = gtk_application_new(rw::shell::kApplicationId, G_APPLICATION_HANDLES_OPEN);
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(app), nullptr, &error)) {
    g_clear_error(&error);
    fatal();
  }
  if (g_application_get_is_remote(G_APPLICATION(app))) {
    forwardToRunningWindow(G_APPLICATION(app), argc, argv);
    g_object_unref(app);
    return 0;
  }

  int status = 0;
  {
    rw::shell::Shell shell(app, std::move(documents), report ? report : "");
    g_signal_connect(app, "activate", G_CALLBACK(onActivate), &shell);
    g_signal_connect(app, "open", G_CALLBACK(onOpen), &shell);
    // The arguments have been dealt with; the application only starts its window.
    char* runArguments[] = {argv[0], nullptr};
    status = g_application_run(G_APPLICATION(app), 1, runArguments);
  }
  g_object_unref(app);
  return status;
}
