// Linked photos and the document's Picture references.
#include "model/pictures.h"

#include <algorithm>
#include <array>

#include "model/library.h"
#include "model/values.h"
#include "platform/image_types.h"

namespace rw {

namespace {

// Linking checks that a file decodes by decoding it at most this wide (a JPEG then decodes at a
// fraction of its size).
constexpr int kCheckWidth = 64;

// Where one file of a round of linking stands.
enum class FileVerdict { pending, linked, notImage, tooLarge, undecodable };

}  // namespace

// Either separator counts, so "C:\Photos/Ann.JPG" gives "ann.jpg"; with neither, the whole text is
// lowered, and a text ending in a separator gives an empty key.
std::string photoKey(std::string_view pathOrName) {
  const std::size_t slash = pathOrName.find_last_of("/\\");
  return asciiLower(slash == std::string_view::npos ? pathOrName : pathOrName.substr(slash + 1));
}

// The content-type prefix is compared with its case as given, while the name endings ignore ASCII
// case; either test alone is enough, so "notes.txt" sent as "image/png" counts, and so does
// "scan.PNG" with no content type.
bool countsAsImage(std::string_view name, std::string_view contentType) {
  if (contentType.substr(0, 6) == "image/") return true;
  static constexpr std::array<std::string_view, 6> kEndings{".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"};
  return std::any_of(kEndings.begin(), kEndings.end(), [&](std::string_view e) { return endsWithNoCase(name, e); });
}

// ---- The table ----

PhotoLinks::~PhotoLinks() {
  // Without an installed image service the references are left as they are; otherwise every one
  // the table still holds is released.
  platform::Images* images = platform::services().images.get();
  if (!images) return;
  for (const auto& [key, photo] : byKey_) images->releaseReference(photo.reference);
}

// Needs an installed image service and non-null bytes. A replaced photo loses its reverse entry
// and its reference before being overwritten, so keyOfReference_ maps only references the table
// still holds.
void PhotoLinks::put(std::string_view fileName, std::string mediaType, std::shared_ptr<const platform::Bytes> bytes) {
  platform::Images& images = *platform::services().images;
  const std::string key = photoKey(fileName);
  LinkedPhoto photo{images.makeReference(*bytes, mediaType), std::move(mediaType), std::move(bytes)};
  auto it = byKey_.find(key);
  if (it != byKey_.end()) {
    keyOfReference_.erase(it->second.reference);
    images.releaseReference(it->second.reference);
    it->second = std::move(photo);
  } else {
    it = byKey_.emplace(key, std::move(photo)).first;
  }
  keyOfReference_[it->second.reference] = key;
}

// The transparent comparator searches by string_view without building a string; the key must
// already be a photoKey, since nothing is lowered here.
const LinkedPhoto* PhotoLinks::find(std::string_view key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : &it->second;
}

const LinkedPhoto* PhotoLinks::byReference(std::string_view reference) const {
  // The unordered map has no transparent lookup, hence the temporary string.
  auto it = keyOfReference_.find(std::string(reference));
  return it == keyOfReference_.end() ? nullptr : find(it->second);
}

// Built on first call and destroyed at process exit, when its destructor releases the references
// that remain.
PhotoLinks& photoLinks() {
  static PhotoLinks table;
  return table;
}

// ---- Linking ----

void linkPhotoFiles(PhotoLinks& links, std::vector<PhotoFile> files, platform::Completion<LinkReport> done) {
  // Every image is decoded at once (the page decodes them side by side); the table is filled in
  // the files' order once all have answered, so that of two files with one key the later wins.
  struct Round {
    std::vector<PhotoFile> files;
    std::vector<FileVerdict> verdicts;
    std::vector<std::string> mediaTypes;
    // The number of decodes still outstanding; it is counted fully before the first decode starts,
    // so a callback that answers at once cannot bring it to zero early.
    std::size_t waiting = 0;
    bool started = false;
  };
  // The round is shared by finish and every decode callback, so it lives until the last of them
  // has run.
  auto round = std::make_shared<Round>();
  round->files = std::move(files);
  // A verdict still pending when finish runs is reported as undecodable.
  round->verdicts.assign(round->files.size(), FileVerdict::pending);
  round->mediaTypes.resize(round->files.size());

  // Captures the table by reference, so the table must outlive the last decode callback. Linked
  // files go into the table in file order, so a later file with the same photoKey replaces an
  // earlier one.
  auto finish = [&links, round, done]() {
    LinkReport report;
    for (std::size_t k = 0; k < round->files.size(); ++k) {
      PhotoFile& file = round->files[k];
      switch (round->verdicts[k]) {
        case FileVerdict::linked:
          links.put(file.name, round->mediaTypes[k], std::make_shared<const platform::Bytes>(std::move(file.bytes)));
          ++report.linked;
          break;
        case FileVerdict::notImage: ++report.notImages; break;
        case FileVerdict::tooLarge: ++report.tooLarge; break;
        case FileVerdict::undecodable:
        case FileVerdict::pending: ++report.undecodable; break;
      }
    }
    done(platform::Outcome<LinkReport>::success(report));
  };

  // Sorts every file synchronously: one that is not an image, then one over kMaxPhotoBytes, then
  // one whose bytes give no recognised media type is settled here without decoding; the rest are
  // queued.
  for (std::size_t k = 0; k < round->files.size(); ++k) {
    const PhotoFile& file = round->files[k];
    if (!countsAsImage(file.name, file.contentType)) {
      round->verdicts[k] = FileVerdict::notImage;
    } else if (file.bytes.size() > kMaxPhotoBytes) {
      round->verdicts[k] = FileVerdict::tooLarge;
    } else {
      const std::string_view type = platform::imageMediaType(file.bytes.data(), file.bytes.size());
      if (type.empty()) {
        round->verdicts[k] = FileVerdict::undecodable;
      } else {
        // The media type comes from the bytes themselves, not from the content type or the name,
        // and its being set marks the file as queued.
        round->mediaTypes[k] = type;
        ++round->waiting;
      }
    }
  }
  if (round->waiting == 0) {
    finish();
    return;
  }
  // The decoder is handed a copy: the bytes stay with the round until they go into the table.
  for (std::size_t k = 0; k < round->files.size(); ++k) {
    if (round->mediaTypes[k].empty() || round->verdicts[k] != FileVerdict::pending) continue;
    // Decoding at kCheckWidth only proves the file decodes; the pixels are dropped. Whichever
    // callback brings waiting to zero runs finish, so finish runs once.
    platform::services().images->decode(round->files[k].bytes, kCheckWidth,
                                        [round, k, finish](platform::Outcome<platform::Pixels> decoded) {
                                          round->verdicts[k] = decoded.ok ? FileVerdict::linked : FileVerdict::undecodable;
                                          if (--round->waiting == 0) finish();
                                        });
  }
}

// ---- The document's pictures ----

std::optional<std::string> resolvePicture(const PhotoLinks& links, const GenogramDocument& doc, std::string_view pictureId) {
  const XmlElement* picture = doc.byId(pictureId);
  if (!picture) return std::nullopt;
  const XmlElement* path = firstChild(picture, "Path");
  // The Path text is held in a named string so the view of it in candidates stays valid.
  const std::string text = textOf(path);
  const std::array<std::string_view, 4> candidates{text, path ? path->attr("Relative") : "",
                                                   path ? path->attr("FileUnique") : "",
                                                   path ? path->attr("Report") : ""};
  // Candidates are tried in this fixed order and reduced to photoKeys, so folder parts and letter
  // case never matter: "D:\Pics\Ann.jpg" in Relative matches a photo linked as "ann.JPG".
  for (std::string_view candidate : candidates) {
    if (candidate.empty()) continue;
    if (const LinkedPhoto* photo = links.find(photoKey(candidate))) return photo->reference;
  }
  return std::nullopt;
}

std::function<std::optional<std::string>(std::string_view)> pictureResolver(const PhotoLinks& links,
                                                                             const GenogramDocument& doc) {
  // Looks up at call time, so photos linked after the resolver was made are found.
  return [&links, &doc](std::string_view pictureId) { return resolvePicture(links, doc, pictureId); };
}

XmlElement& attachPicture(GenogramDocument& doc, XmlElement& individual, std::string_view fileName) {
  const std::string name(fileName);
  const std::string id = doc.newId("pic", "Pictures", "Picture");
  // The title drops only the last extension: "ann.smith.jpg" gives "ann.smith", a name without a
  // dot stays whole, and ".jpg" gives an empty title.
  const std::size_t dot = name.rfind('.');
  const std::string title = dot == std::string::npos ? name : name.substr(0, dot);
  XmlElement& picture = doc.coll("Pictures").append(makeElement(
      "Picture", {{"ID", id}}, makeElement("Path", {{"Relative", name}}, name), makeElement("Name", {}, title)));

  XmlElement& list = ensurePath(individual, "Pictures");
  // The new id goes first and the earlier ids follow in their order, so a list "a, b" becomes "c,
  // a, b" when c is attached.
  std::vector<std::string> ids{id};
  for (std::string& earlier : parseIdList(textOf(&list))) ids.push_back(std::move(earlier));
  setText(list, formatIdList(ids));
  list.setAttr("Primary", id);
  return picture;
}

std::optional<std::string> primaryPicture(const XmlElement* element) {
  const XmlElement* list = firstChild(element, "Pictures");
  // A Primary attribute that is present but empty gives an empty string, not nothing.
  if (!list || !list->hasAttr("Primary")) return std::nullopt;
  return std::string(list->attr("Primary"));
}

bool removePrimaryPicture(XmlElement& element) {
  XmlElement* list = firstChild(&element, "Pictures");
  return list && list->removeAttr("Primary");
}

std::string pictureName(const GenogramDocument& doc, std::string_view pictureId) {
  const XmlElement* picture = doc.byId(pictureId);
  // A Name that is present but empty counts as missing and falls through to the Path; the id
  // fallback is lower-cased by photoKey too.
  const std::string name = pathText(picture, "Name");
  if (!name.empty()) return name;
  const std::string path = pathText(picture, "Path");
  return photoKey(path.empty() ? pictureId : std::string_view(path));
}

// ---- Data URLs ----

std::string dataUrl(std::string_view mediaType, const platform::Bytes& bytes) {
  std::string url = "data:";
  url.append(mediaType);
  url.append(";base64,");
  url.append(base64Encode(bytes));
  return url;
}

std::optional<platform::Bytes> dataUrlBytes(std::string_view url) {
  static constexpr std::array<std::string_view, 5> kTypes{"image/png", "image/jpeg", "image/gif", "image/bmp",
                                                          "image/webp"};
  // The "data:" prefix is matched with its case as given; only one parameter may follow the type
  // and it must be exactly ";base64", so "data:image/png;charset=x;base64,..." is refused.
  if (url.substr(0, 5) != "data:") return std::nullopt;
  const std::size_t comma = url.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view head = url.substr(5, comma - 5);
  const std::size_t semicolon = head.find(';');
  if (semicolon == std::string_view::npos || head.substr(semicolon) != ";base64") return std::nullopt;
  // The type is lower-cased before the check, so "IMAGE/PNG" passes.
  const std::string type = asciiLower(head.substr(0, semicolon));
  if (std::find(kTypes.begin(), kTypes.end(), type) == kTypes.end()) return std::nullopt;
  return base64Decode(url.substr(comma + 1));
}

bool isImageDataUrl(std::string_view url) { return dataUrlBytes(url).has_value(); }

}  // namespace rw
