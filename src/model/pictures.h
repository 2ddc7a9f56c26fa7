// Linked photos: image files the user links for the running program, kept in memory under their
// lower-cased file names and matched against a document's Picture references by file name alone.
// Nothing here is saved: the table lives for the process, outside the document and its undo
// history.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/document.h"
#include "platform/services.h"

namespace rw {

// A file offered for linking: its name (a folder part is ignored), bytes and content type ("" when
// unknown).
struct PhotoFile {
  std::string name;
  platform::Bytes bytes;
  std::string contentType;
};

// Files larger than this are not linked.
inline constexpr std::size_t kMaxPhotoBytes = 50u * 1024 * 1024;

// The part after the last "/" or "\", lower-cased (ASCII letters).
std::string photoKey(std::string_view pathOrName);

// Whether a file counts as an image: its content type starts with "image/" or its name ends in
// .jpg, .jpeg, .png, .gif, .bmp or .webp (any letter case).
bool countsAsImage(std::string_view name, std::string_view contentType);

// One linked photo: the in-memory reference the drawing shows, the media type its bytes really
// have, and the bytes (kept for exports, which embed them).
struct LinkedPhoto {
  std::string reference;
  std::string mediaType;
  std::shared_ptr<const platform::Bytes> bytes;
};

// What a round of linking did with the files it was given.
struct LinkReport {
  int linked = 0;       // added to the table (a name linked again replaces the earlier photo)
  int notImages = 0;    // neither an image content type nor an image file name
  int tooLarge = 0;     // over kMaxPhotoBytes
  int undecodable = 0;  // named as an image but not a PNG, JPEG, GIF, BMP or WebP that decodes
  int skipped() const { return notImages + tooLarge + undecodable; }
};

// The table of linked photos by photoKey. References come from the platform's image service and
// are released when replaced or when the table goes.
class PhotoLinks {
 public:
  PhotoLinks() = default;
  PhotoLinks(const PhotoLinks&) = delete;
  PhotoLinks& operator=(const PhotoLinks&) = delete;
  ~PhotoLinks();

  std::size_t size() const { return byKey_.size(); }
  // Stores the photo under the file's key, releasing a photo the key held before.
  void put(std::string_view fileName, std::string mediaType, std::shared_ptr<const platform::Bytes> bytes);
  const LinkedPhoto* find(std::string_view key) const;
  // The photo a reference stands for, or null when the reference is not one of this table's.
  const LinkedPhoto* byReference(std::string_view reference) const;

 private:
  std::map<std::string, LinkedPhoto, std::less<>> byKey_;
  std::unordered_map<std::string, std::string> keyOfReference_;
};

// The process's table.
PhotoLinks& photoLinks();

// Links every file that is an image, in order, after checking that it decodes (through the
// platform's image service), and reports the counts. Completes once, possibly before returning.
void linkPhotoFiles(PhotoLinks& links, std::vector<PhotoFile> files, platform::Completion<LinkReport> done);

// The reference of the linked photo for a picture id: the first of the Picture's Path text and
// Path attributes Relative, FileUnique and Report whose photoKey is linked; nothing otherwise.
std::optional<std::string> resolvePicture(const PhotoLinks& links, const GenogramDocument& doc, std::string_view pictureId);

// A picture resolver for the drawing options over a table and a document (both must outlive it).
std::function<std::optional<std::string>(std::string_view)> pictureResolver(const PhotoLinks& links,
                                                                             const GenogramDocument& doc);

// Adds a Picture for the file (Path with Relative and text = the name, Name = the name without its
// last extension) to the Pictures collection, lists it first in the individual's Pictures and
// makes it primary. The caller links the file first and runs this inside a change transaction.
XmlElement& attachPicture(GenogramDocument& doc, XmlElement& individual, std::string_view fileName);

// The element's Pictures attribute Primary, or nothing.
std::optional<std::string> primaryPicture(const XmlElement* element);
// Removes the Primary attribute of the element's Pictures; the list and the Picture stay. False
// when there was none.
bool removePrimaryPicture(XmlElement& element);

// The picture's Name text; else the photoKey of its Path text, or of the id itself when that text
// is empty or the picture is missing.
std::string pictureName(const GenogramDocument& doc, std::string_view pictureId);

// "data:<type>;base64,<bytes>" (RFC 2397).
std::string dataUrl(std::string_view mediaType, const platform::Bytes& bytes);
// Whether a text is a base64 data URL of one of the image types photos come in; only such URLs
// are carried into exported pictures.
bool isImageDataUrl(std::string_view url);
// The bytes of such a data URL, or nothing.
std::optional<platform::Bytes> dataUrlBytes(std::string_view url);

}  // namespace rw
