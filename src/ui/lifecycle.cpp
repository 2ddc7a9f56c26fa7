// How a document becomes the window's document and leaves it again: new, open, import, save,
// the name field, and the documents that arrive from outside at start-up.
#include <cctype>
#include <memory>
#include <optional>

#include "edit/gedcom_import.h"
#include "model/container.h"
#include "model/crypto.h"
#include "model/gedcom.h"
#include "platform/base64.h"
#include "platform/json.h"
#include "ui/app.h"
#include "ui/markup.h"
#include "ui/shell_file.h"
#include "ui/photo_flows.h"

namespace rw::ui {

namespace {

// Runs a function when it goes out of scope (every way out of a completion).
struct Finally {
  std::function<void()> run;
  // An empty function is skipped.
  ~Finally() {
    if (run) run();
  }
};

// Pictures listed by the document (Picture elements of the Pictures collection).
std::size_t pictureCount(const GenogramDocument& doc) { return doc.list("Pictures", "Picture").size(); }

}  // namespace

// A document with no individuals is replaced at once. Any other is replaced only after the user
// confirms.
void App::newDocument() {
  auto start = [this] {
    change([this] {
      editableDocument() = GenogramDocument::blank();
      session_.rename(std::string(DocumentSession::untitledName));
      selection_.clear();
    });
  };
  if (document().individuals().empty()) {
    start();
    return;
  }
  dialogs_.askConfirm("New Document", "Start a new document? Unsaved changes are lost.", "New Document",
             [start](bool yes) { if (yes) start(); });
}

// The session, selection and recovery copy are updated before the view is fitted, so both the fit
// and the drawing see the new document.
void App::openDocument(GenogramDocument doc, std::string name) {
  session_.replace(std::move(doc), std::move(name));
  selection_.clear();
  saveRecoveryCopy();
  // The fitted view is set before the drawing, which is made around it and applies it: the new
  // document is drawn once.
  fitViewToMap();
  redraw();
  // Under the shell's tests: what the window now shows.
  reportDrawn();
}

void App::switchMap(std::string_view name) {
  session_.document().activeMap(name);
  saveRecoveryCopy();
  redraw();
}

// GEDCOM names are imported, encrypted bytes wait for a password, and all other bytes are read as
// a document. Each read runs under runLong with its own `done`.
void App::openFile(std::string name, std::vector<std::uint8_t> bytes) {
  if (isGedcomName(name)) {
    importGedcomFile(std::move(name), std::move(bytes));
    return;
  }
  // The message names the file as it was chosen, even when the document later opens under a .gno
  // name.
  auto fail = [this, name](const std::string& message) { toast("Could not open " + name + ": " + message); };
  // Reads the bytes as a document and opens it; `done` runs once that is over, whatever came of it.
  auto fromBytes = [this, fail](std::string fileName, platform::Bytes data, std::function<void()> done) {
    readContainer(std::move(data), [this, fail, fileName, done](platform::Outcome<ContainerText> read) {
      // Ensures done runs on every way out below, including a parse failure and the returns after
      // each message, so the work started by runLong is always reported finished.
      const Finally finished{done};
      if (!read.ok) {
        fail(read.error);
        return;
      }
      GenogramDocument doc;
      XmlRepairs repairs;
      try {
        doc = GenogramDocument::parse(std::move(read.value.xml), &repairs);
      } catch (const std::exception& e) {
        fail(e.what());
        return;
      }
      std::string docName = fileName;
      // For example, family.xml opens as family.gno. saveDocument then saves it as family.gno
      // rather than family.xml.gno, since it appends .gno to any other name.
      if (endsWithNoCase(docName, ".xml")) docName = docName.substr(0, docName.size() - 4) + ".gno";
      openDocument(std::move(doc), docName);
      // Damage outweighs the note about photos: the user should look before saving.
      if (read.value.checksumMismatch) {
        toast(checksumMismatchMessage(fileName));
        return;
      }
      // Only one message is shown: a checksum mismatch first, else the repairs, else the photo
      // count.
      if (repairs.any()) {
        toast(fileName + " was damaged and has been repaired. Check it before saving.");
        return;
      }
      std::size_t pictures = pictureCount(document());
      if (pictures > 0)
        toast(std::to_string(pictures) + " photos referenced. Use File \xE2\x80\xBA Link photo folder\xE2\x80\xA6 to show them.");
    });
  };
  const std::string opening = "Opening " + name + "\xE2\x80\xA6";
  if (isEncrypted(bytes)) {
    // Deriving the key alone takes a good part of a second.
    dialogs_.askPassword("Open " + name, "This file is encrypted. Enter the password it was saved with.", false,
                [this, opening, name, bytes = std::move(bytes), fromBytes, fail](std::string password) mutable {
                  // An empty answer opens nothing.
                  if (password.empty()) return;
                  runLong(opening, true, [name, bytes = std::move(bytes), password = std::move(password), fromBytes,
                                          fail](std::function<void()> done) mutable {
                    decryptBytes(std::move(bytes), std::move(password),
                                 [name, fromBytes, fail, done](platform::Outcome<platform::Bytes> plain) {
                                   // Decryption failed before fromBytes was reached, and it is
                                   // fromBytes' Finally that would call done, so done is called
                                   // here.
                                   if (!plain.ok) {
                                     fail(plain.error);
                                     done();
                                     return;
                                   }
                                   std::string gno = name;
                                   // For example, family.rootweaver loses its last 11 characters
                                   // and becomes family.gno.
                                   if (endsWithNoCase(gno, ".rootweaver")) gno = gno.substr(0, gno.size() - 11) + ".gno";
                                   fromBytes(gno, std::move(plain.value), done);
                                 });
                  });
                });
    return;
  }
  // Bytes starting with "PK" are taken as a ZIP container, which has its own size threshold for
  // counting as long work.
  const bool container = bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K';
  const bool mayBeLong = bytes.size() >= (container ? kLongOpenGnoBytes : kLongOpenBytes);
  runLong(opening, mayBeLong, [name, bytes = std::move(bytes), fromBytes](std::function<void()> done) mutable {
    fromBytes(name, std::move(bytes), done);
  });
}

void App::importGedcomFile(std::string name, std::vector<std::uint8_t> bytes) {
  // The byte count alone decides whether the import counts as long work.
  const bool mayBeLong = bytes.size() >= kLongImportBytes;
  auto run = [this, name, bytes = std::move(bytes)] {
    GenogramDocument doc;
    GedcomLeftOut leftOut;
    try {
      // The bytes are read as text. Any exception from the reader ends the import with a message
      // and leaves the current document in place.
      doc = readGedcom(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &leftOut);
    } catch (const std::exception& e) {
      toast("Could not import " + name + ": " + e.what());
      return;
    }
    std::string docName = name;
    // For example, tree.ged opens as tree.gno.
    if (endsWithNoCase(docName, ".ged")) docName = docName.substr(0, docName.size() - 4) + ".gno";
    openDocument(std::move(doc), docName);
    toast(importMessage(document().people().size(), document().familyCount(), leftOut));
  };
  auto start = [this, name, mayBeLong, run] {
    runLong("Importing " + name + "\xE2\x80\xA6", mayBeLong, [run](std::function<void()> done) {
      // The import runs synchronously inside runLong's work, so done follows it directly.
      run();
      done();
    });
  };
  // As in newDocument, only a document with individuals needs confirming before it is replaced.
  if (document().individuals().empty()) {
    start();
    return;
  }
  dialogs_.askConfirm("Import GEDCOM", "Importing opens the GEDCOM file as a new document. Unsaved changes to this one are lost.",
             "Import", [start](bool yes) { if (yes) start(); });
}

void App::saveDocument(bool asXml) {
  std::string target = session_.name();
  // For example, a session named Smith saves as Smith.gno, and Smith.gno stays as it is. With
  // asXml, the last four characters are swapped, giving Smith.xml.
  if (!endsWithNoCase(target, ".gno")) target += ".gno";
  if (asXml) target = target.substr(0, target.size() - 4) + ".xml";
  const bool mayBeLong = document().individuals().size() >= kLongExportPeople;
  // The text is taken when the work starts; the file is offered once it is made.
  runLong("Saving " + target + "\xE2\x80\xA6", mayBeLong, [this, asXml, target](std::function<void()> done) {
    auto saved = [this](bool written) { if (written) toast("Saved"); };
    std::string xml = document().toXml();
    if (asXml) {
      // The XML needs no more work, so done is called before the file is offered. The container
      // form calls done only once writeContainer answers, whether or not it succeeded.
      done();
      saveFile(target, std::vector<std::uint8_t>(xml.begin(), xml.end()), "GenoPro XML", "xml", "application/xml", saved);
      return;
    }
    writeContainer(xml, [this, target, saved, done](platform::Outcome<platform::Bytes> gno) {
      done();
      if (!gno.ok) {
        toast("Could not save " + target + ": " + gno.error);
        return;
      }
      saveFile(target, std::move(gno.value), "GenoPro document", "gno", "application/octet-stream", saved);
    });
  });
}

void App::saveFile(std::string suggestedName, std::vector<std::uint8_t> bytes, std::string filterName,
                   std::string extension, std::string mime, std::function<void(bool)> done) {
  // The bytes sit behind one shared pointer, so the download, the fallback and the write request
  // all reach the same buffer however the shell answers.
  auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  auto download = [this, suggestedName, data, mime, done] {
    host_.download(suggestedName, *data, mime);
    done(true);
  };
  // Without the shell, the file goes straight to a download, which is reported as written.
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
  // A failed shell call, an unreadable answer or a failed write each end in a download, with a
  // warning naming the error.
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
    // A save dialog that returns no path string counts as cancelled: done(false) is called and
    // nothing is downloaded.
    if (!path.isString()) {
      done(false);  // cancelled
      return;
    }
    json::Value request = json::Value::object();
    request.set("path", path);
    // write_file receives the chosen path and the bytes as base64 text.
    request.set("bytes", json::Value::string(platform::base64Encode(*data)));
    host_.shellInvoke("write_file", json::write(request), [done, fallBack](bool written, std::string error) {
      if (written) done(true);
      else fallBack(error);
    });
  });
}

void App::chooseDocument(bool gedcom) {
  // Without the shell, the page's "file" input is clicked, and its files come back through onFiles
  // as FileSource::file.
  if (!facts_.shellPresent) {
    host_.click("file");
    return;
  }
  auto open = [this, gedcom](std::string name, std::vector<std::uint8_t> bytes) {
    if (gedcom) importGedcomFile(std::move(name), std::move(bytes));
    else openFile(std::move(name), std::move(bytes));
  };
  // A GEDCOM choice goes straight to importGedcomFile and a document choice to openFile.
  if (gedcom) chooseFile("GEDCOM", {"ged"}, open);
  else chooseFile("GenoPro document", {"gno", "xml"}, open);
}

void App::chooseFile(std::string filterName, std::vector<std::string> extensions,
                     std::function<void(std::string, std::vector<std::uint8_t>)> chosen) {
  // For example, extensions gno and xml give accept ".gno,.xml". Only one callback waits in
  // fileChosen_: a new choice replaces one not yet answered, and onFiles takes it for
  // FileSource::pickFile.
  if (!facts_.shellPresent) {
    std::string accept;
    for (const std::string& extension : extensions) accept += (accept.empty() ? "." : ",.") + extension;
    fileChosen_ = std::move(chosen);
    host_.setAttr("pickFile", "accept", accept);
    host_.click("pickFile");
    return;
  }
  json::Value filter = json::Value::object();
  filter.set("name", json::Value::string(std::move(filterName)));
  json::Value& list = filter.set("extensions", json::Value::array());
  for (std::string& extension : extensions) list.push(json::Value::string(std::move(extension)));
  json::Value args = json::Value::object();
  args.set("multiple", json::Value::boolean(false));
  args.set("directory", json::Value::boolean(false));
  args.set("filters", json::Value::array()).push(std::move(filter));
  // The shell's open dialog is asked for a single file, not a folder.
  host_.shellInvoke("open_dialog", json::write(args), [this, chosen = std::move(chosen)](bool ok, std::string result) {
    readShellChoice(ok, result, chosen);
  });
}

void App::readShellChoice(bool ok, const std::string& result,
                          std::function<void(std::string, std::vector<std::uint8_t>)> chosen) {
  // A failed call or an unparsable answer chooses nothing and shows no message.
  if (!ok) return;
  json::Value paths;
  try {
    paths = json::parse(result);
  } catch (const std::exception&) {
    return;
  }
  // Only the first returned path is read.
  if (!paths.isArray() || paths.items().empty() || !paths.items()[0].isString()) return;  // cancelled
  std::string path = paths.items()[0].asString();
  std::string args = "{\"path\":";
  json::appendQuoted(args, path);
  args += "}";
  host_.shellInvoke("read_file", args, [this, path, chosen = std::move(chosen)](bool read, std::string reply) {
    // The name is the text after the last slash or backslash, so C:\docs\a.gno gives a.gno.
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    if (!read) {
      // The shell names the path in its message; the user is told the file's name and the reason.
      const std::string prefix = "could not read " + path + ": ";
      // For example, "could not read /x/a.gno: denied" is shown as "Could not open a.gno: denied".
      // A reply in any other form is shown whole.
      toast("Could not open " + name + ": " + (reply.rfind(prefix, 0) == 0 ? reply.substr(prefix.size()) : reply));
      return;
    }
    // When fileFromShellReply yields no bytes, nothing is opened and nothing is said.
    if (std::optional<std::vector<std::uint8_t>> bytes = fileFromShellReply(std::move(reply)))
      chosen(std::move(name), std::move(*bytes));
  });
}

void App::onField(std::string_view id, std::string_view value) {
  if (id != "docName") return;
  // For example, "  Smith " renames the document to Smith.gno, and a blank field gives
  // Untitled.gno.
  std::string_view trimmed = trimWhiteSpace(value);
  session_.rename((trimmed.empty() ? std::string("Untitled") : std::string(trimmed)) + ".gno");
  saveRecoveryCopy();
  redraw();
}

void App::onFiles(FileSource source, std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files) {
  if (source == FileSource::open) {
    // An empty list for a linked file means the fetch brought nothing back.
    if (files.empty()) toast("Could not load the linked file");
    else openFile(std::move(files[0].first), std::move(files[0].second));
    return;
  }
  if (source == FileSource::file) {
    host_.setValue("file", "");
    // Only the first chosen file is opened.
    if (!files.empty()) openFile(std::move(files[0].first), std::move(files[0].second));
    return;
  }
  if (source == FileSource::pickFile) {
    host_.setValue("pickFile", "");
    // The callback is moved out and the member cleared before it runs, so a callback that starts
    // another choice can store its own.
    auto chosen = std::move(fileChosen_);
    fileChosen_ = nullptr;
    if (chosen && !files.empty()) chosen(std::move(files[0].first), std::move(files[0].second));
    return;
  }
  if (source == FileSource::drop) {
    // The first dropped .gno, .xml or .ged file opens and every other dropped file is ignored. A
    // drop without one falls through to photos.
    for (auto& [name, bytes] : files) {
      if (endsWithNoCase(name, ".gno") || endsWithNoCase(name, ".xml") || endsWithNoCase(name, ".ged")) {
        openFile(std::move(name), std::move(bytes));
        return;
      }
    }
  }
  // Photos: dropped, chosen in a picker of photos, or one for the selected person.
  std::vector<PhotoFile> photos;
  for (auto& [name, bytes] : files) photos.push_back({std::move(name), std::move(bytes), ""});
  // FileSource::photoFile attaches the photos to the selected person. Every other source links
  // them as a set.
  if (source == FileSource::photoFile) attachChosenPhoto(*this, std::move(photos));
  else linkChosenPhotos(*this, source, std::move(photos));
}


// ---------------------------------------------------------------------------------------------
// Documents from outside

void App::deliverStartupDocuments() {
  // 1. The shell's documents, then its later ones.
  if (facts_.shellPresent) deliverShellFiles();
  // 2. Address parameters.
  auto theme = facts_.params.find("theme");
  // Only light or dark is applied; any other value is ignored.
  if (theme != facts_.params.end() && (theme->second == "light" || theme->second == "dark")) {
    setTheme(theme->second);
  }
  auto open = facts_.params.find("open");
  if (open != facts_.params.end()) {
    const std::string& address = open->second;
    // An address with a scheme or starting with // is refused with a message, and nothing is
    // fetched.
    if (!isRelativeAddress(address)) {
      toast("Could not load the linked file");
      return;
    }
    // The fetched file comes back through onFiles as FileSource::open, under a name taken from its
    // address.
    host_.fetchFile(FileSource::open, address, linkedFileName(address));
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
  // For example, files/My%20Tree.gno?v=2 gives My Tree.gno: the query and fragment are cut, then
  // the last path segment is percent-decoded.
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
    // A '%' not followed by two hex digits is kept as written, so "%2" at the end stays "%2".
    if (last[i] == '%' && i + 2 < last.size() && hex(last[i + 1]) >= 0 && hex(last[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(last[i + 1]) * 16 + hex(last[i + 2]));
      i += 2;
    } else {
      decoded += last[i];
    }
  }
  // An address ending in '/' has an empty last segment and gets linked.gno.
  return decoded.empty() ? "linked.gno" : decoded;
}

void App::openFromRecords(const json::Value& list, std::vector<std::string>& names) {
  // A record is {"name", "bytes" in base64}, or {"name", "error"} for a file the shell refused.
  for (const auto& rec : list.items()) {
    // Records without a string name are skipped silently, as are records whose bytes are missing
    // or not valid base64. Only files handed to openFile are added to names.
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
    // The report is sent even when nothing arrived, with an empty list.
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
    // The event carries a single record, which is wrapped in an array so openFromRecords can read
    // it. An unparsable payload is dropped.
    list.push(json::parse(payloadJson));
    openFromRecords(list, names);
  } catch (const std::exception&) {
    return;
  }
  // Only the first name is reported, and only when a file was opened.
  if (!names.empty()) testReport("open-file", {names[0]});
}

void App::testReport(std::string_view event, const std::vector<std::string>& names) {
  // Reports go out only in the shell's test mode, and the shell's reply is ignored.
  if (!facts_.shellTestMode) return;
  json::Value report = json::Value::object();
  report.set("event", json::Value::string(std::string(event)));
  json::Value& list = report.set("names", json::Value::array());
  for (const auto& n : names) list.push(json::Value::string(n));
  host_.shellInvoke("test_report", json::write(report), [](bool, std::string) {});
}

}  // namespace rw::ui
