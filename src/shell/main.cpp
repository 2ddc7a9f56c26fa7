// Rootweaver's desktop shell: one window showing the interface page, with the documents named on
// the command line waiting for the page, and documents from later launches handed to the running
// window.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "rootweaver_version.h"
#include "shell/intake.h"
#include "shell/window.h"

namespace {

[[noreturn]] void fatal() {
  std::fputs("error while building Rootweaver\n", stderr);
  std::exit(1);
}

constexpr const char* kHelp =
    "Usage: rootweaver [DOCUMENT...]\n"
    "       rootweaver --open FILE...\n"
    "Opens the Rootweaver window, an editor for genograms and family trees.\n"
    "\n"
    "DOCUMENTs whose names end in .gno or .xml open at start; other arguments are ignored.\n"
    "While a window runs, starting the program again hands its documents to that window.\n"
    "\n"
    "  --open FILE...  open every FILE as the desktop asks it to (the desktop entry does so),\n"
    "                  GEDCOM files and encrypted copies too; every argument after it is a FILE\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

enum class Information { none, help, version };

// Whether --help or --version comes before --open.
Information informationAsked(int argc, char** argv) {
  for (int i = 1; i < argc && argv[i] != rw::shell::kOpenOption; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return Information::help;
    if (argument == "--version") return Information::version;
  }
  return Information::none;
}

// The addresses of files named on a command line; arguments that look like options are not
// files.
std::vector<std::string> fileUris(const std::vector<std::string>& arguments) {
  std::vector<std::string> uris;
  for (const std::string& argument : arguments) {
    if (argument.empty() || argument[0] == '-') continue;
    GFile* file = g_file_new_for_commandline_arg(argument.c_str());
    char* uri = g_file_get_uri(file);
    if (uri) uris.emplace_back(uri);
    g_free(uri);
    g_object_unref(file);
  }
  return uris;
}

// A second launch hands its documents to the running window. No extension test is made on this
// road.
void forwardToRunningWindow(GApplication* app, int argc, char** argv) {
  std::vector<GFile*> files;
  for (const std::string& uri : fileUris(std::vector<std::string>(argv + 1, argv + argc))) {
    files.push_back(g_file_new_for_uri(uri.c_str()));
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
  // --help and --version answer without a display.
  switch (informationAsked(argc, argv)) {
    case Information::help:
      std::fputs(kHelp, stdout);
      return 0;
    case Information::version:
      std::printf("rootweaver %s\n", rw::kVersion);
      return 0;
    case Information::none:
      break;
  }
  // The command-line documents are taken before anything else looks at the arguments.
  std::vector<std::string> documents = rw::shell::documentArguments(argc, argv);
  const std::vector<std::string> requested = rw::shell::openRequestArguments(argc, argv);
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
    // The desktop's request that started the program takes the road of a request sent to a
    // running window: the files wait for the page, which asks for them once it has drawn.
    if (!requested.empty()) shell.openRequest(fileUris(requested));
    g_signal_connect(app, "activate", G_CALLBACK(onActivate), &shell);
    g_signal_connect(app, "open", G_CALLBACK(onOpen), &shell);
    // The arguments have been dealt with; the application only starts its window.
    char* runArguments[] = {argv[0], nullptr};
    status = g_application_run(G_APPLICATION(app), 1, runArguments);
  }
  g_object_unref(app);
  return status;
}
