// The case library: saving the open document as an encrypted case on this device, and the Case
// Library dialog that lists the cases to open or delete.
//
// One task runs from the password question to the last answer of the dialog. It keeps the keys the
// password gives (a KeyRing), never the password, and they are wiped when the task ends: when the
// dialog closes and its last action is done. A library can hold many cases: as in Table Layout,
// only a window of the rows is in the page, and scrolling moves it.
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

  void unlock(std::string password) {
    keys_ = KeyRing::make(std::move(password));
    checkLibraryPassword(keys_, [self = shared_from_this()](platform::Outcome<bool> opened) {
      if (!opened.ok) return self->fail(opened.error);
      if (!opened.value) {
        self->app_.toast(kWrongLibraryPassword);
        return;
      }
      if (self->goal_ == Goal::save) self->save();
      else self->list();
    });
  }

  void save() {
    const std::string base = baseName(app_.session().name());
    CaseDescription description{app_.libraryId(), base, static_cast<int>(app_.document().people().size())};
    writeContainer(app_.document().toXml(), [self = shared_from_this(), description](platform::Outcome<platform::Bytes> gno) {
      if (!gno.ok) return self->fail(gno.error);
      saveCase(self->keys_, description, std::move(gno.value), [self, name = description.name](platform::Outcome<CaseInfo> saved) {
        if (!saved.ok) return self->fail(saved.error);
        self->app_.toast("\"" + name + "\" saved to the case library");
      });
    });
  }

  void list() {
    listCases(keys_, [self = shared_from_this()](platform::Outcome<CaseListing> listing) {
      if (!listing.ok) return self->fail(listing.error);
      self->rows_.clear();
      for (CaseInfo& info : listing.value.cases)
        self->rows_.push_back({std::move(info.id), std::move(info.name), {}, info.people, std::move(info.savedAt)});
      for (DamagedCase& damaged : listing.value.damaged)
        self->rows_.push_back({std::move(damaged.id), {}, std::move(damaged.message), 0, {}});
      self->window_ = firstWindow(self->rows_.size());
      self->armed_.reset();
      self->show();
    });
  }

  void show() {
    const std::string base = baseName(app_.session().name());
    Dialog dialog{"Case Library", bodyMarkup(), {{"Save \"" + base + "\" to the library", "save"}, {"Close", ""}}, true};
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
    loadCase(keys_, row.id, [self = shared_from_this(), fileName](platform::Outcome<platform::Bytes> bytes) {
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

  std::string bodyMarkup() const {
    std::string out;
    HtmlWriter w(out);
    w.open("div").attr("class", "table-layout");
    w.open("p").attr("class", "hint")
        .text("Cases are kept encrypted inside Rootweaver on this device only. They are never uploaded.")
        .close();
    if (rows_.empty()) {
      w.open("p").attr("class", "hint").text("No cases saved yet.").close();
      w.close();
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
    w.close().close().close().close().close();
    return w.finish();
  }

  App& app_;
  Goal goal_;
  KeyRingPtr keys_;
  std::vector<LibraryRow> rows_;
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
