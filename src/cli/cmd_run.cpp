// run IN OUT [--map NAME] [--select ID,ID] [--at X,Y] COMMAND...: the editor's own commands
// without a window. The document opens in an editor whose window is a host that prints each
// transient message as one line on stdout; every command id goes through the same runCommand as
// in the window. A word pick:ID completes the pick a command started, as a click on object ID
// would (at the point of --at, in document coordinates). A command that would need the window (a
// dialog, a file picker, a download) stops the run, and nothing is written.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "model/values.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/quiet_host.h"

namespace rw::cli {

namespace {

constexpr const char* kUsage =
    "usage: rootweaver-cli run IN OUT [--map NAME] [--select ID,ID] [--at X,Y] COMMAND...";

// The window of a batch run: it keeps nothing but notes what only a window could do.
class BatchHost final : public ui::QuietHost {
 public:
  // Set when the last command asked for something only a window has.
  bool needsWindow = false;

  void setHtml(std::string_view id, std::string_view) override {
    if (id == "modalRoot" || id == "printSheet") needsWindow = true;  // a dialog opened, or printing
  }
  void setText(std::string_view id, std::string_view text) override {
    if (id == "toast") std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
  }
  void click(std::string_view) override { needsWindow = true; }  // a file picker
  void download(std::string_view, const std::vector<std::uint8_t>&, std::string_view) override { needsWindow = true; }
  void fetchFile(ui::FileSource, std::string_view, std::string_view) override { needsWindow = true; }
  void print() override { needsWindow = true; }
  void shellInvoke(std::string_view, std::string_view, std::function<void(bool, std::string)>) override {
    needsWindow = true;
  }
};

// The GenoMap named by --map, which the document must have.
void showMapOption(ui::App& app, const Args& args) {
  const std::string map = args.option("map");
  if (map.empty()) return;
  for (const XmlElement* genoMap : app.document().genoMaps())
    if (genoMap->attr("Name") == map) {
      app.switchMap(map);
      return;
    }
  if (app.document().genoMaps().empty() && map == app.document().firstMapName()) return;
  throw CliError("No GenoMap named \"" + map + "\"");
}

// The objects named by --select, each of which must exist.
void selectOption(ui::App& app, const Args& args) {
  if (!args.options.count("select")) return;
  std::vector<std::string> keys = parseIdList(args.option("select"));
  for (const std::string& key : keys)
    if (!findObject(app.document(), key)) throw CliError("No object with the id \"" + key + "\"");
  app.selection().replace(std::move(keys));
  app.redraw();
}

// The point of --at X,Y in document coordinates, when given.
std::optional<Point> atOption(const Args& args) {
  if (!args.options.count("at")) return std::nullopt;
  const std::vector<Point> points = parsePoints(args.option("at"));
  if (points.size() != 1) throw CliError("--at takes one point X,Y");
  return points.front();
}

// "pick:ID": the click on object ID that completes the active pick, at the --at point.
void completePickWord(ui::App& app, const std::string& word, std::optional<Point> at) {
  const std::string key = word.substr(word.find(':') + 1);
  if (!app.pick()) throw CliError(word + ": no pick is waiting for a click");
  if (!findObject(app.document(), key)) throw CliError("No object with the id \"" + key + "\"");
  if (app.pick()->kind == ui::PickKind::mark && !at) throw CliError(word + " needs --at X,Y");
  app.completePick(key, at);
}

void runCommandWord(ui::App& app, BatchHost& host, const std::string& word, std::optional<Point> at) {
  if (word.starts_with("pick:")) return completePickWord(app, word, at);
  if (!ui::findCommand(word)) throw CliError("Unknown command: " + word);
  host.needsWindow = false;
  app.runCommand(word);
  if (host.needsWindow) throw CliError(word + " needs the window");
}

int run(const Args& args) {
  if (args.positional.size() < 3) throw CliError(kUsage);
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  refuseToOverwriteInput(in, out);
  GenogramDocument doc = loadDocument(in, &args);

  // The editor keeps nothing on this machine during a batch run: no recovery copy, no
  // preferences, no case library.
  platform::Services services = platform::services();
  services.store = nullptr;
  services.library = nullptr;
  platform::installServices(services);

  BatchHost host;
  ui::App app(host);
  app.boot(ui::StartFacts{});
  app.openDocument(std::move(doc), in.substr(in.find_last_of("/\\") == std::string::npos ? 0 : in.find_last_of("/\\") + 1));
  const std::optional<Point> at = atOption(args);
  showMapOption(app, args);
  selectOption(app, args);
  for (std::size_t i = 2; i < args.positional.size(); ++i) runCommandWord(app, host, args.positional[i], at);
  if (app.pick()) throw CliError("A pick is still waiting for a click: end the commands with pick:ID");
  saveDocument(app.document(), out, &args);
  return 0;
}

const CommandRegistration runCommand{
    {"run", "run IN OUT [--map NAME] [--select ID,ID] [--at X,Y] COMMAND...", {}, run,
     "Runs the editor's commands on IN and writes OUT, printing each message the editor would show; "
     "a word pick:ID completes a pick as a click on object ID would, at the document point --at X,Y."}};

}  // namespace

}  // namespace rw::cli
