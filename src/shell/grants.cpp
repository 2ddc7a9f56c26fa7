/*
 * Keeps what the page may touch in three maps keyed by normalized path: files to read, folders to
 * list and read inside, and one-shot save targets. A grant resolves its path once and records the
 * real path and the device/inode identity. Each later use reopens that real path, refuses a link
 * at its last component, and compares identities on the opened descriptor before reading, listing
 * or writing. A file read through a folder grant opens the checked folder and then only the name
 * relative to it. A write removes its grant before trying.
 */
#include "shell/grants.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/native/replace_file.h"
#include "shell/intake.h"

namespace rw::shell {

using platform::Outcome;

namespace {

constexpr std::string_view kReplacedFile = "it is no longer the file that was picked";
constexpr std::string_view kReplacedFolder = "the folder is no longer the one that was picked";

// Expects a normalized path, which starts with '/'. For "/a/b" the slash is at 2 and "/a" is
// returned. For "/a" the slash is at 0, which gives "/" rather than an empty string.
std::string parentOf(const std::string& normalized) {
  const std::size_t slash = normalized.rfind('/');
  return slash == 0 ? std::string("/") : normalized.substr(0, slash);
}

// Example: "/a/b.txt" gives "b.txt", and "/" gives an empty string.
std::string lastComponentOf(const std::string& normalized) { return normalized.substr(normalized.rfind('/') + 1); }

std::string asciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

// Example: "//a/./b/" skips the leading slashes, keeps "a", drops ".", keeps "b" and ignores the
// empty part after the trailing slash, which yields "/a/b".
std::optional<std::string> normalizedPath(std::string_view path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    const std::size_t end = std::min(path.find('/', i), path.size());
    const std::string_view part = path.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    // A ".." invalidates the whole path instead of removing the previous component, so "/a/../b"
    // is neither granted nor matched.
    if (part == "..") return std::nullopt;
    out.push_back('/');
    out.append(part);
  }
  if (out.empty()) out = "/";
  return out;
}

bool folderGrantCovers(std::string_view name, const std::vector<std::string>& extensions) {
  if (name.empty() || name.front() == '.' || name.find('/') != std::string_view::npos) return false;
  if (extensions.empty()) return true;
  const std::size_t dot = name.rfind('.');
  // Example: "Map.GNO" has its last dot at 3, which gives "gno". "README" has no dot, so "readme"
  // is compared. allowFolder lowers the stored extensions, so both sides are lower case.
  const std::string extension = asciiLower(dot == std::string_view::npos ? name : name.substr(dot + 1));
  return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

namespace {

// What a path names now: its real path and identity, or the path as given when it cannot be
// resolved (a use then fails with the system's reason).
struct Resolved {
  std::string realPath;
  std::optional<FileIdentity> identity;
};

Resolved resolve(const std::string& path) {
  std::optional<std::string> real = realPath(path);
  // A path that cannot be resolved keeps no identity. A later use then fails: either the open
  // fails, or whatever opens cannot equal the missing identity.
  if (!real) return {path, std::nullopt};
  return {*real, identityOf(*real)};
}

}  // namespace

void Grants::allowRead(std::string_view path) {
  std::optional<std::string> n = normalizedPath(path);
  if (!n) return;
  Resolved r = resolve(*n);
  // A repeated grant of the same path replaces the earlier record, so the latest pick decides the
  // real path and identity.
  files_[*n] = Picked{std::move(r.realPath), r.identity};
}

void Grants::allowFolder(std::string_view path, std::vector<std::string> extensions) {
  std::optional<std::string> n = normalizedPath(path);
  if (!n) return;
  // Lowered once here so that folderGrantCovers can compare them with an ASCII-lowered name.
  for (std::string& e : extensions) e = asciiLower(e);
  Resolved r = resolve(*n);
  folders_[*n] = PickedFolder{Picked{std::move(r.realPath), r.identity}, std::move(extensions)};
}

void Grants::allowWrite(std::string_view path) {
  std::optional<std::string> n = normalizedPath(path);
  // The root has no parent folder and no last component to save as, so it is never granted for
  // writing.
  if (!n || *n == "/") return;
  // An existing file is written where it really is (the user chose it, link or not); a new one in
  // the real folder the dialog was showing.
  std::optional<std::string> existing = realPath(*n);
  // Example: a save to "/d/link" that points at "/e/f" records the folder "/e" and the name "f". A
  // new file keeps its own name, but its parent is still resolved to the real folder.
  const std::string target = existing ? *existing : *n;
  Resolved folder = resolve(parentOf(target));
  saves_[*n] = SaveTarget{Picked{std::move(folder.realPath), folder.identity}, lastComponentOf(target)};
}

bool Grants::mayRead(std::string_view path) const {
  const std::optional<std::string> n = normalizedPath(path);
  if (!n) return false;
  if (files_.count(*n)) return true;
  // The root has no parent folder that could cover it, so only an explicit file grant allows
  // reading it.
  if (*n == "/") return false;
  auto folder = folders_.find(parentOf(*n));
  return folder != folders_.end() && folderGrantCovers(lastComponentOf(*n), folder->second.extensions);
}

bool Grants::mayList(std::string_view path) const {
  const std::optional<std::string> n = normalizedPath(path);
  return n && folders_.count(*n) > 0;
}

bool Grants::mayWrite(std::string_view path) const {
  const std::optional<std::string> n = normalizedPath(path);
  return n && saves_.count(*n) > 0;
}

Outcome<FileHandle> Grants::openPickedFolder(const Picked& folder) const {
  Outcome<FileHandle> opened = openFolder(folder.realPath);
  if (!opened.ok) return opened;
  // A folder recorded without an identity is refused too, because there is nothing to compare
  // against.
  if (!folder.identity || identityOf(opened.value.fd()) != folder.identity) {
    return Outcome<FileHandle>::failure(std::string(kReplacedFolder));
  }
  return opened;
}

Outcome<ReadableFile> Grants::openForReading(std::string_view path) const {
  if (!mayRead(path)) return Outcome<ReadableFile>::failure("not allowed");
  // mayRead succeeded, so normalizedPath yields a value here.
  const std::string n = *normalizedPath(path);
  if (auto file = files_.find(n); file != files_.end()) {
    // The real path was resolved when the grant was made. Refusing a link at its end rejects a
    // link put there since.
    Outcome<ReadableFile> opened = openReadable(AT_FDCWD, file->second.realPath, LastLink::refuse);
    if (opened.ok && opened.value.identity != file->second.identity) {
      return Outcome<ReadableFile>::failure(std::string(kReplacedFile));
    }
    return opened;
  }
  // This is not a file grant, so mayRead matched through the parent folder, and at() finds it.
  Outcome<FileHandle> folder = openPickedFolder(folders_.at(parentOf(n)).folder);
  if (!folder.ok) return Outcome<ReadableFile>::failure(folder.error);
  return openReadable(folder.value.fd(), lastComponentOf(n), LastLink::refuse);
}

Outcome<std::vector<std::string>> Grants::listFolder(std::string_view path) const {
  using Names = std::vector<std::string>;
  if (!mayList(path)) return Outcome<Names>::failure("not allowed");
  const PickedFolder& picked = folders_.at(*normalizedPath(path));
  Outcome<FileHandle> folder = openPickedFolder(picked.folder);
  if (!folder.ok) return Outcome<Names>::failure(folder.error);
  // The listing gets a descriptor of its own; the checked one stays for examining the entries.
  FileHandle copy(::dup(folder.value.fd()));
  DIR* dir = copy ? ::fdopendir(copy.fd()) : nullptr;
  if (!dir) return Outcome<Names>::failure(std::strerror(errno));
  copy.release();  // closed with the listing
  Names names;
  // readdir returns null both at the end and on an error. Clearing errno before each call makes a
  // non-zero value afterwards mean that listing failed.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    // Entries are examined without following links, so a link is left out of the listing just as
    // openReadable would refuse it later.
    if (folderGrantCovers(entry->d_name, picked.extensions) &&
        ::fstatat(folder.value.fd(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(toValidUtf8(entry->d_name));
    }
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error) return Outcome<Names>::failure(std::strerror(error));
  return Outcome<Names>::success(std::move(names));
}

std::optional<std::string> Grants::write(std::string_view path, std::string_view bytes) {
  const std::optional<std::string> n = normalizedPath(path);
  auto save = n ? saves_.find(*n) : saves_.end();
  if (save == saves_.end()) return "not allowed";
  // The grant is taken out before the folder is checked or the file written, so a failed attempt
  // still uses it up.
  const SaveTarget target = std::move(save->second);
  saves_.erase(save);
  Outcome<FileHandle> folder = openPickedFolder(target.folder);
  if (!folder.ok) return folder.error;
  platform::ReplaceOptions options;
  options.keepExistingMode = true;
  return platform::replaceFileAt(folder.value.fd(), target.name, bytes, options);
}

}  // namespace rw::shell
