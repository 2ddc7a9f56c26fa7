// How a document becomes the window's document and leaves it again: new, open, import, save,
// the name field, and the documents that arrive from outside at start-up.
#include <cctype>
#include <memory>

#include "edit/gedcom_import.h"
#include "model/container.h"
#include "model/crypto.h"
#include "model/gedcom.h"
#include "platform/base64.h"
#include "platform/json.h"
#include "ui/app.h"
#include "ui/markup.h"

namespace rw::ui {

namespace {

// Pictures listed by the document (Picture elements of the Pictures collection).
std::size_t pictureCount(const GenogramDocument& doc) { return doc.list("Pictures", "Picture").size(); }

}  // namespace

void App::newDocument() {
  auto start = [this] {
    change([this] {
      state_.doc = GenogramDocument::blank();
      state_.docName = "Untitled.gno";
      state_.selection.clear();
    });
  };
  if (state_.doc.individuals().empty()) {
    start();
    return;
  }
  askConfirm("New Document", "Start a new document? Unsaved changes are lost.", "New Document",
             [start](bool yes) { if (yes) start(); });
}

void App::replaceDocument(GenogramDocument doc, std::string name) {
  state_.undoStack.push(state_.doc.toXml(), undoLimit);
  state_.redoStack.clear();
  state_.doc = std::move(doc);
  state_.docName = std::move(name);
  state_.selection.clear();
  saveRecoveryCopy();
  // The fitted view is set before the drawing, which is made around it and applies it: the new
  // document is drawn once.
  fitViewToMap();
  redraw();
  // Under the shell's tests: what the window now shows.
  reportDrawn();
}

void App::openFile(std::string name, std::vector<std::uint8_t> bytes) {
  if (isGedcomName(name)) {
    importGedcomFile(std::move(name), std::move(bytes));
    return;
  }
  auto fail = [this, name](const std::string& message) { toast("Could not open " + name + ": " + message); };
  auto fromBytes = [this, fail](std::string fileName, platform::Bytes data) {
    readContainer(std::move(data), [this, fail, fileName](platform::Outcome<std::string> xml) {
      if (!xml.ok) {
        fail(xml.error);
        return;
      }
      GenogramDocument doc;
      try {
        doc = GenogramDocument::parse(xml.value);
      } catch (const std::exception& e) {
        fail(e.what());
        return;
      }
      std::string docName = fileName;
      if (endsWithNoCase(docName, ".xml")) docName = docName.substr(0, docName.size() - 4) + ".gno";
      replaceDocument(std::move(doc), docName);
      std::size_t pictures = pictureCount(state_.doc);
      if (pictures > 0)
        toast(std::to_string(pictures) + " photos referenced. Use File \xE2\x80\xBA Link photo folder\xE2\x80\xA6 to show them.");
    });
  };
  if (isEncrypted(bytes)) {
    askPassword("Open " + name, "This file is encrypted. Enter the password it was saved with.", false,
                [name, bytes = std::move(bytes), fromBytes, fail](std::string password) mutable {
                  if (password.empty()) return;
                  decryptBytes(std::move(bytes), std::move(password),
                               [name, fromBytes, fail](platform::Outcome<platform::Bytes> plain) {
                                 if (!plain.ok) {
                                   fail(plain.error);
                                   return;
                                 }
                                 std::string gno = name;
                                 if (endsWithNoCase(gno, ".rootweaver")) gno = gno.substr(0, gno.size() - 11) + ".gno";
                                 fromBytes(gno, std::move(plain.value));
                               });
                });
    return;
  }
  fromBytes(name, std::move(bytes));
}

void App::importGedcomFile(std::string name, std::vector<std::uint8_t> bytes) {
  auto run = [this, name, bytes = std::move(bytes)] {
    GenogramDocument doc;
    try {
      doc = readGedcom(decodeUtf8(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
      toast("Could not import " + name + ": " + e.what());
      return;
    }
    std::string docName = name;
    if (endsWithNoCase(docName, ".ged")) docName = docName.substr(0, docName.size() - 4) + ".gno";
    replaceDocument(std::move(doc), docName);
    int families = 0;
    for (auto* f : state_.doc.families())
      if (f->attr("IsLabel") != "Y") ++families;
    toast("Imported " + std::to_string(state_.doc.people().size()) + " people and " + std::to_string(families) +
          " families");
  };
  if (state_.doc.individuals().empty()) {
    run();
    return;
  }
  askConfirm("Import GEDCOM", "Importing opens the GEDCOM file as a new document. Unsaved changes to this one are lost.",
             "Import", [run](bool yes) { if (yes) run(); });
}

void App::saveDocument(bool asXml) {
  std::string target = state_.docName;
  if (!endsWithNoCase(target, ".gno")) target += ".gno";
  std::string xml = state_.doc.toXml();
  auto saved = [this](bool written) { if (written) toast("Saved"); };
  if (asXml) {
    target = target.substr(0, target.size() - 4) + ".xml";
    saveFile(target, std::vector<std::uint8_t>(xml.begin(), xml.end()), "GenoPro XML", "xml", "application/xml", saved);
    return;
  }
  writeContainer(xml, [this, target, saved](platform::Outcome<platform::Bytes> gno) {
    if (!gno.ok) {
      toast("Could not save " + target + ": " + gno.error);
      return;
    }
    saveFile(target, std::move(gno.value), "GenoPro document", "gno", "application/octet-stream", saved);
  });
}

void App::saveFile(std::string suggestedName, std::vector<std::uint8_t> bytes, std::string filterName,
                   std::string extension, std::string mime, std::function<void(bool)> done) {
  auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  auto download = [this, suggestedName, data, mime, done] {
    host_.download(suggestedName, *data, mime);
    done(true);
  };
  if (!facts_.shellPresent) {
    download();
    return;
  }
  json::Value args = json::Value::object();
  args.set("defaultPath", json::Value::string(suggestedName));
  json::Value filter = json::Value::object();
  filter.set("name", json::Value::string(filterName));
  filter.set("extensions", json::Value::array()).push(json::Value::string(extension));
  args.set("filters", json::Value::array()).push(std::move(filter));
  auto fallBack = [this, download](const std::string& error) {
    host_.warn("native save failed, falling back to download: " + error);
    download();
  };
  host_.shellInvoke("save_dialog", json::write(args), [this, data, done, fallBack](bool ok, std::string result) {
    if (!ok) {
      fallBack(result);
      return;
    }
    json::Value path;
    try {
      path = json::parse(result);
    } catch (const std::exception& e) {
      fallBack(e.what());
      return;
    }
    if (!path.isString()) {
      done(false);  // cancelled
      return;
    }
    json::Value request = json::Value::object();
    request.set("path", path);
    request.set("bytes", json::Value::string(platform::base64Encode(*data)));
    host_.shellInvoke("write_file", json::write(request), [done, fallBack](bool written, std::string error) {
      if (written) done(true);
      else fallBack(error);
    });
  });
}

void App::onField(std::string_view id, std::string_view value) {
  if (id != "docName") return;
  std::string_view trimmed = trimWhiteSpace(value);
  state_.docName = (trimmed.empty() ? std::string("Untitled") : std::string(trimmed)) + ".gno";
  saveRecoveryCopy();
  redraw();
}

void App::onFiles(std::string_view source, std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files) {
  if (source == "open") {
    if (files.empty()) toast("Could not load the linked file");
    else openFile(std::move(files[0].first), std::move(files[0].second));
    return;
  }
  if (source == "file") {
    host_.setValue("file", "");
    if (!files.empty()) openFile(std::move(files[0].first), std::move(files[0].second));
    return;
  }
  if (source == "drop") {
    for (auto& [name, bytes] : files) {
      if (endsWithNoCase(name, ".gno") || endsWithNoCase(name, ".xml") || endsWithNoCase(name, ".ged")) {
        openFile(std::move(name), std::move(bytes));
        return;
      }
    }
  }
}

void App::clickPicker(std::string_view id) { host_.click(id); }

// ---------------------------------------------------------------------------------------------
// Documents from outside

void App::deliverStartupDocuments() {
  // 1. The shell's documents, then its later ones.
  if (facts_.shellPresent) deliverShellFiles();
  // 2. Address parameters.
  auto theme = facts_.params.find("theme");
  if (theme != facts_.params.end() && (theme->second == "light" || theme->second == "dark")) {
    state_.theme = theme->second;
    host_.setAttr("", "data-theme", state_.theme);
  }
  auto open = facts_.params.find("open");
  if (open != facts_.params.end()) {
    const std::string& address = open->second;
    if (!isRelativeAddress(address)) {
      toast("Could not load the linked file");
      return;
    }
    host_.fetchFile("open", address, linkedFileName(address));
  }
}

bool isRelativeAddress(std::string_view address) {
  if (address.substr(0, 2) == "//") return false;
  // A scheme: a letter, then letters, digits, "+", "." or "-", then a colon.
  if (!address.empty() && std::isalpha(static_cast<unsigned char>(address[0]))) {
    std::size_t i = 1;
    while (i < address.size() && (std::isalnum(static_cast<unsigned char>(address[i])) || address[i] == '+' ||
                                  address[i] == '.' || address[i] == '-'))
      ++i;
    if (i < address.size() && address[i] == ':') return false;
  }
  return true;
}

std::string linkedFileName(std::string_view address) {
  std::string_view path = address.substr(0, address.find_first_of("?#"));
  std::string_view last = path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
  std::string decoded;
  for (std::size_t i = 0; i < last.size(); ++i) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (last[i] == '%' && i + 2 < last.size() && hex(last[i + 1]) >= 0 && hex(last[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(last[i + 1]) * 16 + hex(last[i + 2]));
      i += 2;
    } else {
      decoded += last[i];
    }
  }
  return decoded.empty() ? "linked.gno" : decoded;
}

void App::openFromRecords(const json::Value& list, std::vector<std::string>& names) {
  // A record is {"name", "bytes" in base64}, or {"name", "error"} for a file the shell refused.
  for (const auto& rec : list.items()) {
    if (!rec["name"].isString()) continue;
    std::string name = rec["name"].asString();
    if (rec["error"].isString()) {
      toast("Could not open " + name + ": " + rec["error"].asString());
      continue;
    }
    if (!rec["bytes"].isString()) continue;
    std::optional<platform::Bytes> bytes = platform::base64Decode(rec["bytes"].asString());
    if (!bytes) continue;
    names.push_back(name);
    openFile(std::move(name), std::move(*bytes));
  }
}

void App::deliverShellFiles() {
  host_.shellInvoke("initial_files", "null", [this](bool ok, std::string result) {
    std::vector<std::string> names;
    if (ok) {
      try {
        openFromRecords(json::parse(result), names);
      } catch (const std::exception&) {
        // A malformed answer delivers nothing; the window stays as it is.
      }
    }
    testReport("initial_files", names);
    // Subscribe only after the pending documents were taken, as the shell expects.
    host_.shellListen("open-file");
  });
}

void App::onShellEvent(std::string_view event, std::string_view payloadJson) {
  if (event != "open-file") return;
  std::vector<std::string> names;
  try {
    json::Value list = json::Value::array();
    list.push(json::parse(payloadJson));
    openFromRecords(list, names);
  } catch (const std::exception&) {
    return;
  }
  if (!names.empty()) testReport("open-file", {names[0]});
}

void App::testReport(std::string_view event, const std::vector<std::string>& names) {
  if (!facts_.shellTestMode) return;
  json::Value report = json::Value::object();
  report.set("event", json::Value::string(std::string(event)));
  json::Value& list = report.set("names", json::Value::array());
  for (const auto& n : names) list.push(json::Value::string(n));
  host_.shellInvoke("test_report", json::write(report), [](bool, std::string) {});
}

}  // namespace rw::ui
