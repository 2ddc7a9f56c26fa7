/*
 * Gathers image files from the shell's dialog, the page's hidden pickers or a drop, hands them to
 * linkPhotoFiles and reports the outcome in a toast before redrawing. With a shell,
 * choosePhotosToLink asks for one folder or, on a phone or tablet, several files; folders pass
 * through ShellListing, which collects the image file names, then ShellReading, which reads their
 * bytes one at a time, and the result reaches linkFiles. Both helpers stay alive through the
 * shared pointer held by their pending shell callback. Without a shell the hidden picker is
 * clicked, and its files come back through linkChosenPhotos. attachChosenPhoto links a single
 * image and then attaches it to the one selected person.
 */
#include "ui/photo_flows.h"

#include <algorithm>
#include <memory>

#include "model/values.h"
#include "platform/json.h"
#include "ui/shell_file.h"

namespace rw::ui {

namespace {

// The message when nothing chosen was an image, by where the files came from.
enum class LinkRoad { dialog, folderPicker, filesPicker, drop };

// The drop case yields empty text; linkFiles never asks for it, so a drop with nothing found stays
// silent.
std::string_view nothingFoundMessage(LinkRoad road) {
  switch (road) {
    case LinkRoad::dialog: return "No images found";
    case LinkRoad::folderPicker: return "No images found in that folder";
    case LinkRoad::filesPicker: return "No images selected";
    case LinkRoad::drop: return {};
  }
  return {};
}

// Any source other than the two photo pickers is treated as a drop.
LinkRoad roadOf(FileSource source) {
  if (source == FileSource::photoFolder) return LinkRoad::folderPicker;
  if (source == FileSource::photoPick) return LinkRoad::filesPicker;
  return LinkRoad::drop;
}

void linkFiles(App& app, LinkRoad road, std::vector<PhotoFile> files) {
  // An empty list is settled before linking: the dialog and pickers say nothing was found, while a
  // drop says nothing.
  if (files.empty()) {
    if (road != LinkRoad::drop) app.toast(nothingFoundMessage(road));
    return;
  }
  linkPhotoFiles(photoLinks(), std::move(files), [&app, road](platform::Outcome<LinkReport> linked) {
    const LinkReport& report = linked.value;
    // Nothing counts as an image only when no file was linked, too large or undecodable; one
    // oversized file is enough for the report message to be shown instead.
    const bool noImage = report.linked == 0 && report.tooLarge == 0 && report.undecodable == 0;
    if (noImage && road != LinkRoad::drop) app.toast(nothingFoundMessage(road));
    else app.toast(linkedPhotosMessage(report));
    app.redraw();
  });
}

// The path goes through appendQuoted so that quotes and separators in it stay inside the JSON
// string value.
std::string pathArgument(std::string_view path) {
  std::string args = "{\"path\":";
  json::appendQuoted(args, path);
  args += "}";
  return args;
}

// A file to read through the shell: its path and the name it is linked under.
struct ShellFile {
  std::string path;
  std::string name;
};

// Reads the files one after the other through the shell and hands them over together. A read
// that fails ends the whole call without a message, as a failed listing does.
class ShellReading : public std::enable_shared_from_this<ShellReading> {
 public:
  ShellReading(App& app, std::vector<ShellFile> queue, std::function<void(std::vector<PhotoFile>)> done)
      : app_(app), queue_(std::move(queue)), done_(std::move(done)) {}

  // The number of files read so far is the index of the next one to read, so no separate cursor is
  // kept; once every file is read, the collected files go to done_.
  void next() {
    if (files_.size() == queue_.size()) {
      done_(std::move(files_));
      return;
    }
    const ShellFile& file = queue_[files_.size()];
    // The callback's shared pointer keeps this object alive until the reply arrives, because the
    // pointer made in readShellFiles is gone once next returns.
    app_.host().shellInvoke("read_file", pathArgument(file.path),
                            [self = shared_from_this()](bool ok, std::string reply) { self->read(ok, std::move(reply)); });
  }

 private:
  void read(bool ok, std::string reply) {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (ok) bytes = fileFromShellReply(std::move(reply));
    // A failed read returns without calling next or done_, so the caller's done never runs and the
    // chain stops here.
    if (!bytes) return;
    // Files read through the shell carry an empty content type.
    files_.push_back({queue_[files_.size()].name, std::move(*bytes), ""});
    next();
  }

  App& app_;
  std::vector<ShellFile> queue_;
  std::vector<PhotoFile> files_;
  std::function<void(std::vector<PhotoFile>)> done_;
};

// The image files directly inside the folders, listed one folder after the other, in listing
// order. A listing that fails ends the whole call without a message.
class ShellListing : public std::enable_shared_from_this<ShellListing> {
 public:
  ShellListing(App& app, std::vector<std::string> folders, std::function<void(std::vector<ShellFile>)> done)
      : app_(app), folders_(std::move(folders)), done_(std::move(done)) {}

  void next() {
    if (at_ == folders_.size()) {
      done_(std::move(files_));
      return;
    }
    app_.host().shellInvoke("read_dir", pathArgument(folders_[at_]),
                            [self = shared_from_this()](bool ok, std::string entries) { self->listed(ok, entries); });
  }

 private:
  void listed(bool ok, std::string_view entries) {
    json::Value list;
    try {
      // A shell failure skips parsing; a parse error or a reply that is not an array ends the
      // listing silently, like a failed read.
      if (ok) list = json::parse(entries);
    } catch (const std::exception&) {
      return;
    }
    if (!ok || !list.isArray()) return;
    // The folder's path without a trailing separator, joined with "\" when it holds one.
    const std::string& folder = folders_[at_++];
    std::string base = folder;
    while (!base.empty() && (base.back() == '/' || base.back() == '\\')) base.pop_back();
    // For "C:\Photos\" the base is "C:\Photos" and the separator "\", giving "C:\Photos\a.jpg";
    // "/home/p/" gives "/home/p/a.jpg".
    const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
    for (const json::Value& entry : list.items()) {
      // Entries that are not files or have no string name, such as subfolders, are skipped, so
      // listing never goes below the folder itself.
      if (!entry["isFile"].truthy() || !entry["name"].isString()) continue;
      const std::string& name = entry["name"].asString();
      // The extension is compared lower-cased, so "IMG.JPG" matches "jpg"; a name without a dot is
      // compared whole.
      const std::string extension = filterExtension(name);
      if (std::find(std::begin(kImageExtensions), std::end(kImageExtensions), extension) != std::end(kImageExtensions))
        files_.push_back({base + separator + name, name});
    }
    next();
  }

  App& app_;
  std::vector<std::string> folders_;
  std::size_t at_ = 0;
  std::vector<ShellFile> files_;
  std::function<void(std::vector<ShellFile>)> done_;
};

void readShellFiles(App& app, std::vector<ShellFile> queue, std::function<void(std::vector<PhotoFile>)> done) {
  std::make_shared<ShellReading>(app, std::move(queue), std::move(done))->next();
}

void listShellFolders(App& app, std::vector<std::string> folders, std::function<void(std::vector<ShellFile>)> done) {
  std::make_shared<ShellListing>(app, std::move(folders), std::move(done))->next();
}

// With several, the dialog picks multiple files under an image filter; otherwise it picks a single
// folder whose images are found by listing it.
std::string openDialogArguments(bool several) {
  json::Value args = json::Value::object();
  args.set("multiple", json::Value::boolean(several));
  args.set("directory", json::Value::boolean(!several));
  // A folder is listed for image names here; the filter is for choosing files.
  if (!several) return json::write(args);
  json::Value filter = json::Value::object();
  filter.set("name", json::Value::string(std::string(kImageFilterName)));
  json::Value& extensions = filter.set("extensions", json::Value::array());
  for (std::string_view extension : kImageExtensions) extensions.push(json::Value::string(std::string(extension)));
  args.set("filters", json::Value::array()).push(std::move(filter));
  return json::write(args);
}

}  // namespace

bool isPhoneOrTablet(const StartFacts& facts) {
  const std::string& agent = facts.userAgent;
  // Device names are matched anywhere in the agent text, case-sensitively.
  for (std::string_view device : {"Android", "iPhone", "iPad", "iPod"})
    if (agent.find(device) != std::string::npos) return true;
  return agent.find("Macintosh") != std::string::npos && facts.maxTouchPoints > 1;
}

// "Photo.JPG" gives "jpg", "README" gives "readme", and "a." gives an empty extension.
std::string filterExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return asciiLower(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

void choosePhotosToLink(App& app) {
  const bool several = isPhoneOrTablet(app.startFacts());
  if (!app.shellPresent()) {
    // The same flag that chooses the dialog's mode chooses the picker: photoPick for several
    // files, photoFolder for a folder.
    app.host().click(several ? "photoPick" : "photoFolder");
    return;
  }
  app.host().shellInvoke("open_dialog", openDialogArguments(several), [&app, several](bool ok, std::string result) {
    // A failed dialog, an unreadable reply or a reply with no string paths ends silently.
    if (!ok) return;
    json::Value chosen;
    try {
      chosen = json::parse(result);
    } catch (const std::exception&) {
      return;
    }
    std::vector<std::string> paths;
    for (const json::Value& path : chosen.items())
      if (path.isString()) paths.push_back(path.asString());
    if (paths.empty()) return;  // cancelled
    // Results from the dialog always use the dialog's own "nothing found" message.
    auto link = [&app](std::vector<PhotoFile> files) { linkFiles(app, LinkRoad::dialog, std::move(files)); };
    if (!several) {
      listShellFolders(app, std::move(paths),
                       [&app, link](std::vector<ShellFile> files) { readShellFiles(app, std::move(files), link); });
      return;
    }
    std::vector<ShellFile> files;
    for (const std::string& path : paths)
      files.push_back({path, path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1)});
    readShellFiles(app, std::move(files), link);
  });
}

void linkChosenPhotos(App& app, FileSource source, std::vector<PhotoFile> files) {
  linkFiles(app, roadOf(source), std::move(files));
}

void attachChosenPhoto(App& app, std::vector<PhotoFile> files) {
  app.host().setValue("photoFile", "");  // the same file can be chosen again
  // Only the first file that countsAsImage accepts is used; the rest are ignored, and when none is
  // accepted the call ends without a message.
  auto image = std::find_if(files.begin(), files.end(),
                            [](const PhotoFile& f) { return countsAsImage(f.name, f.contentType); });
  if (image == files.end()) return;
  std::vector<PhotoFile> one;
  one.push_back(std::move(*image));
  const std::string name = one.front().name;
  linkPhotoFiles(photoLinks(), std::move(one), [&app, name](platform::Outcome<LinkReport> linked) {
    // When the image did not link, the report message explains why and nothing is attached.
    if (linked.value.linked == 0) {
      app.toast(linkedPhotosMessage(linked.value));
      app.redraw();
      return;
    }
    // Selection is checked only once linking finishes; with no single person selected, the photo
    // stays linked but unattached.
    if (!app.singleSelected("Individual")) {
      app.toast("Select a person first.");
      app.redraw();
      return;
    }
    app.change([&app, &name] {
      // The person is looked up again inside the change, and name is the copy captured by the
      // outer callback, because the files were moved into linkPhotoFiles.
      if (XmlElement* person = app.singleSelected("Individual")) attachPicture(app.editableDocument(), *person, name);
    });
  });
}

}  // namespace rw::ui
