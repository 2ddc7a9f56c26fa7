// The case library: saving the open document as an encrypted case on this device, and the Case
// Library dialog that lists the cases to open or delete.
//
// The library password is asked once, the first time the library is used, and kept by the app
// for the rest of the process (App::libraryPassword); a password that does not open the library
// is refused and not kept. Each record is sealed under its own salt, so a listing derives one key
// per case: the dialog shows at once and says how many cases it has read until they are all
// there. A library can hold many cases: as in Table Layout, only a window of the rows is in the
// page, and scrolling moves it.
#include <cstdlib>
#include <memory>
#include <optional>

#include "model/container.h"
#include "model/crypto.h"
#include "model/library.h"
#include "platform/services.h"
#include "ui/app.h"
#include "ui/html_writer.h"
#include "ui/program_dialogs.h"
#include "ui/table_grid.h"

namespace rw::ui {

namespace {

constexpr std::string_view kNewLibraryHint =
    "Create a password for the case library. Every case is stored encrypted with it on this device.";
constexpr std::string_view kLibraryHint = "Enter the case library password.";
constexpr std::string_view kWrongLibraryPassword = "Wrong library password.";
constexpr std::string_view kDeleteWarning = "Deleting from the library cannot be undone";

// A row of the dialog: a listed case, or a record that could not be read.
struct LibraryRow {
  std::string id;
  std::string name;     // the case's name; empty for a damaged record
  std::string problem;  // why a damaged record cannot be listed
  int people = 0;
  std::string savedAt;
};

class LibraryTask : public std::enable_shared_from_this<LibraryTask> {
 public:
  enum class Goal { save, browse };

  LibraryTask(App& app, Goal goal) : app_(app), goal_(goal) {}

  void start() {
    if (app_.libraryPassword().known()) return proceed();
    libraryExists([self = shared_from_this()](platform::Outcome<bool> exists) {
      if (!exists.ok) return self->fail(exists.error);
      self->askPassword(!exists.value);
    });
  }

 private:
  void fail(const std::string& message) { app_.toast("Could not use the case library: " + message); }

  void askPassword(bool newLibrary) {
    app_.dialogs().askPassword("Case Library", newLibrary ? kNewLibraryHint : kLibraryHint, newLibrary,
                               [self = shared_from_this()](std::string password) {
                                 if (password.empty()) return;
                                 self->unlock(std::move(password));
                               });
  }

  // Kept only once it opens (or creates) the library.
  void unlock(std::string password) {
    auto entered = std::make_shared<std::string>(std::move(password));
    checkLibraryPassword(*entered, [self = shared_from_this(), entered](platform::Outcome<bool> opened) {
      if (!opened.ok || !opened.value) {
        wipeSecret(*entered);
        if (!opened.ok) return self->fail(opened.error);
        return self->app_.toast(kWrongLibraryPassword);
      }
      self->app_.libraryPassword().remember(std::move(*entered));
      self->proceed();
    });
  }

  void proceed() {
    if (goal_ == Goal::save) save();
    else list();
  }

  void save() {
    const std::string base = baseName(app_.session().name());
    CaseDescription description{app_.libraryId(), base, static_cast<int>(app_.document().people().size())};
    writeContainer(app_.document().toXml(), [self = shared_from_this(), description](platform::Outcome<platform::Bytes> gno) {
      if (!gno.ok) return self->fail(gno.error);
      saveCase(self->app_.libraryPassword().copy(), description, std::move(gno.value),
               [self, name = description.name](platform::Outcome<CaseInfo> saved) {
                 if (!saved.ok) return self->fail(saved.error);
                 self->app_.toast("\"" + name + "\" saved to the case library");
               });
    });
  }

  // Shows the dialog at once with the listing's progress; the rows replace it when every record
  // is read. A dialog closed (or replaced) meanwhile is left alone, and the listing stops at its
  // next record, so that a library opened again does not wait behind it.
  void list() {
    rows_.clear();
    armed_.reset();
    reading_ = true;
    show();
    const std::uint64_t shown = app_.dialogs().serial();
    auto stillShown = [self = shared_from_this(), shown] { return self->app_.dialogs().serial() == shown; };
    listCases(
        app_.libraryPassword().copy(),
        [self = shared_from_this(), stillShown](platform::Outcome<CaseListing> listing) {
          if (!stillShown()) return;
          self->reading_ = false;
          if (!listing.ok) {
            self->app_.dialogs().close();
            return self->fail(listing.error);
          }
          for (CaseInfo& info : listing.value.cases)
            self->rows_.push_back({std::move(info.id), std::move(info.name), {}, info.people, std::move(info.savedAt)});
          for (DamagedCase& damaged : listing.value.damaged)
            self->rows_.push_back({std::move(damaged.id), {}, std::move(damaged.message), 0, {}});
          self->window_ = firstWindow(self->rows_.size());
          self->app_.dialogs().replace("caseLibrary", self->contentMarkup());
        },
        [self = shared_from_this(), stillShown](std::size_t read, std::size_t total) {
          if (!stillShown()) return false;
          self->app_.dialogs().setText("caseProgress", progressText(read, total));
          Host& host = self->app_.host();
          host.setAttr("caseProgressBar", "max", std::to_string(total));
          host.setAttr("caseProgressBar", "value", std::to_string(read));
          return true;
        });
  }

  static std::string progressText(std::size_t read, std::size_t total) {
    return "Reading " + std::to_string(read) + " of " + std::to_string(total) + (total == 1 ? " case" : " cases") +
           "\xE2\x80\xA6";
  }

  void show() {
    const std::string base = baseName(app_.session().name());
    std::string body;
    HtmlWriter w(body);
    w.open("div").attr("class", "table-layout").attr("id", "caseLibrary");
    w.finish() += contentMarkup();
    w.close();
    Dialog dialog{"Case Library", w.finish(), {{"Save \"" + base + "\" to the library", "save"}, {"Close", ""}}, true};
    app_.dialogs().show(std::move(dialog), [self = shared_from_this()](const DialogAnswer& answer) { self->onAnswer(answer); });
  }

  void onAnswer(const DialogAnswer& answer) {
    const std::string& value = answer.value;
    const std::size_t colon = value.find(':');
    const std::string action = value.substr(0, colon);
    const LibraryRow* row = nullptr;
    if (colon != std::string::npos) {
      const std::size_t index = std::strtoul(value.c_str() + colon + 1, nullptr, 10);
      if (index < rows_.size()) row = &rows_[index];
    }
    if (action == "arm" && row) {
      // The first press arms the button; only the second deletes.
      const std::optional<std::size_t> before = armed_;
      armed_ = static_cast<std::size_t>(row - rows_.data());
      if (before && *before != *armed_) app_.dialogs().replace("caseActions-" + std::to_string(*before), rowButtonsMarkup(*before));
      app_.dialogs().replace("caseActions-" + std::to_string(*armed_), rowButtonsMarkup(*armed_));
      return;
    }
    if (action == "scroll") {
      if (reading_) return;
      const GridWindow next = windowFor(window_, rows_.size(), std::strtod(answer.field("top").c_str(), nullptr),
                                        std::strtod(answer.field("height").c_str(), nullptr));
      if (next == window_) return;
      window_ = next;
      app_.dialogs().replace("caseRows", rowsMarkup());
      return;
    }
    app_.dialogs().close();
    if (action == "save") save();
    else if (action == "open" && row) open(*row);
    else if (action == "delete" && row) remove(row->id);
  }

  void open(const LibraryRow& row) {
    const std::string fileName = (row.name.empty() ? std::string("case") : row.name) + ".gno";
    loadCase(app_.libraryPassword().copy(), row.id, [self = shared_from_this(), fileName](platform::Outcome<platform::Bytes> bytes) {
      if (!bytes.ok) {
        self->app_.toast("Could not open " + fileName + ": " + bytes.error);
        return;
      }
      self->app_.openFile(fileName, std::move(bytes.value));
    });
  }

  void remove(const std::string& id) {
    deleteCase(id, [self = shared_from_this()](platform::Outcome<bool> deleted) {
      if (!deleted.ok) return self->fail(deleted.error);
      self->app_.toast("Deleted from the library");
      self->list();
    });
  }

  std::string rowButtonsMarkup(std::size_t row) const {
    const std::string index = std::to_string(row);
    const bool armed = armed_ == row;
    std::string out;
    HtmlWriter w(out);
    w.open("button").attr("class", "btn").attr("data-dialog", "open:" + index).text("Open").close();
    w.open("button").attr("class", armed ? "btn danger armed" : "btn danger");
    w.attr("data-dialog", (armed ? "delete:" : "arm:") + index).attr("title", kDeleteWarning);
    w.text(armed ? "Tap again to delete" : "Delete").close();
    return w.finish();
  }

  std::string rowsMarkup() const {
    platform::LocalTime* clock = platform::services().localTime.get();
    std::string out;
    HtmlWriter w(out);
    writeGridSpacer(w, 4, window_.first);
    for (std::size_t i = window_.first; i < window_.last; ++i) {
      const LibraryRow& row = rows_[i];
      if (row.problem.empty()) {
        w.open("tr").open("td").attr("title", row.name).text(row.name).close();
        w.element("td", std::to_string(row.people)).element("td", clock ? clock->format(row.savedAt) : row.savedAt);
      } else {
        w.open("tr").attr("class", "damaged").open("td").attr("title", row.problem).text(row.problem).close();
        w.element("td", "").element("td", "");
      }
      w.open("td").attr("class", "row-actions").attr("id", "caseActions-" + std::to_string(i));
      w.finish() += rowButtonsMarkup(i);
      w.close().close();
    }
    writeGridSpacer(w, 4, rows_.size() - window_.last);
    return w.finish();
  }

  // What the dialog shows under its title: the progress while the records are read, then the
  // cases (or the hint that there are none).
  std::string contentMarkup() const {
    std::string out;
    HtmlWriter w(out);
    w.open("p").attr("class", "hint")
        .text("Cases are kept encrypted inside Rootweaver on this device only. They are never uploaded.")
        .close();
    if (reading_) {
      w.open("p").attr("class", "hint").attr("id", "caseProgress").attr("role", "status").attr("aria-live", "polite");
      w.text("Opening the case library\xE2\x80\xA6").close();
      // Without a value the bar shows that work goes on until the number of cases is known.
      w.open("progress").attr("id", "caseProgressBar").attr("class", "case-progress").close();
      return w.finish();
    }
    if (rows_.empty()) {
      w.open("p").attr("class", "hint").text("No cases saved yet.").close();
      return w.finish();
    }
    w.open("div").attr("class", "table-grid");
    w.open("div").attr("class", "table-scroll").attr("data-dialog-scroll", "scroll");
    w.open("table").attr("class", "grid cases");
    w.open("colgroup").single("col");
    for (std::string_view width : {"width:80px", "width:220px", "width:230px"}) w.single("col").attr("style", width);
    w.close();
    w.open("thead").open("tr");
    for (std::string_view heading : {"Case", "People", "Saved", ""}) w.element("th", heading);
    w.close().close();
    w.open("tbody").attr("id", "caseRows");
    w.finish() += rowsMarkup();
    w.close().close().close().close();
    return w.finish();
  }

  App& app_;
  Goal goal_;
  std::vector<LibraryRow> rows_;
  bool reading_ = false;               // the listing is under way
  GridWindow window_;                  // the rows in the page
  std::optional<std::size_t> armed_;   // the row whose Delete was pressed once
};

}  // namespace

void saveToLibrary(App& app) { std::make_shared<LibraryTask>(app, LibraryTask::Goal::save)->start(); }

void openLibrary(App& app) { std::make_shared<LibraryTask>(app, LibraryTask::Goal::browse)->start(); }

std::string App::libraryId() {
  XmlElement& root = *session_.document().root;
  if (root.attr("LibraryID").empty()) {
    root.setAttr("LibraryID", platform::services().crypto->randomUuid());
    saveRecoveryCopy();
  }
  return std::string(root.attr("LibraryID"));
}

}  // namespace rw::ui
