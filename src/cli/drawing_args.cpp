/*
 * Turns the shared drawing options into a GenoMap name and render options. chosenMap checks --map
 * against the document's GenoMaps. chosenOptions parses --notation and, for --photos, reads the
 * folder one level down, links its images into photoLinks() and builds a picture resolver over
 * them for the document. Failures are thrown as CliError, so loadDocument and saveDocument pass
 * them through unwrapped.
 */
#include "cli/drawing_args.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "model/pictures.h"
#include "model/values.h"

namespace rw::cli {

namespace fs = std::filesystem;

namespace {

// Links the files of a folder (one level down) and says on stderr what was skipped and why.
void linkPhotoFolder(const std::string& dir) {
  std::vector<PhotoFile> files;
  int tooLarge = 0;  // not read at all
  try {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) paths.push_back(entry.path());
    // Sorting makes the linking order independent of the order the directory iterator yields
    // entries.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      PhotoFile file{path.filename().string(), {}, ""};
      // A file that does not count as an image by its name is still passed on, with no bytes.
      if (countsAsImage(file.name, "")) {
        // Oversized images are counted but never read, so a huge file costs no memory. The count
        // is added to the report's own tooLarge afterwards.
        if (fs::file_size(path) > kMaxPhotoBytes) {
          ++tooLarge;
          continue;
        }
        file.bytes = readFileBytes(path.string());
      }
      files.push_back(std::move(file));
    }
  } catch (const std::exception& e) {
    throw CliError("Could not read the photo folder " + dir + ": " + e.what());
  }
  LinkReport report =
      platform::await<LinkReport>([&](auto done) { linkPhotoFiles(photoLinks(), std::move(files), done); });
  report.tooLarge += tooLarge;
  // Nothing is printed when every photo was linked.
  if (report.tooLarge + report.undecodable > 0)
    std::fprintf(stderr, "%d photos linked; skipped %d over 50 MB and %d that could not be decoded\n", report.linked,
                 report.tooLarge, report.undecodable);
}

}  // namespace

std::string chosenMap(const GenogramDocument& doc, const Args* args) {
  std::string map = args ? args->option("map") : std::string();
  if (map.empty()) return doc.activeMap();
  std::vector<XmlElement*> maps = doc.genoMaps();
  // A document that lists no GenoMaps accepts any --map name as given.
  if (maps.empty()) return map;
  for (const XmlElement* m : maps)
    if (m->attr("Name") == map) return map;
  throw CliError("No GenoMap named \"" + map + "\"");
}

RenderOptions chosenOptions(const Args* args, const GenogramDocument& doc) {
  RenderOptions opts;
  const std::string key = args ? args->option("notation") : std::string();
  if (!key.empty()) {
    opts.notation = parseNotation(key);
    // parseNotation returns no value for an unknown key, which fails here before anything is
    // drawn.
    if (!opts.notation) throw CliError("Unknown notation \"" + key + "\" (mcgoldrick, nsgc or genopro)");
  }
  const std::string photos = args ? args->option("photos") : std::string();
  if (!photos.empty()) {
    linkPhotoFolder(photos);
    opts.pictureMode = true;
    opts.pictures = pictureResolver(photoLinks(), doc);
  }
  return opts;
}

}  // namespace rw::cli
