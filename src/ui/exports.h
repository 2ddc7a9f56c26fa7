// What leaves the window as a file or on paper: the active GenoMap as an SVG, PNG or EMF picture,
// the document as GEDCOM, and the printed sheet. Files go through the save service (App::saveFile:
// the shell's save dialog, else a download) under the name the format gives; the success message
// shows only when the file was written.
#pragma once

#include <string>
#include <string_view>

#include "render/page_layout.h"
#include "ui/app.h"

namespace rw::ui {

enum class PictureFormat { svg, png, emf };

// How a picture format is offered and announced.
struct PictureFormatInfo {
  std::string_view extension;   // with its dot
  std::string_view filterName;  // the save dialog's one filter
  std::string_view mediaType;
  std::string_view doneMessage;
};
const PictureFormatInfo& pictureFormatInfo(PictureFormat format);

// "{base} - {GenoMap}{extension}" for the window's document and its active GenoMap.
std::string pictureFileName(const App& app, PictureFormat format);

// Whether making an export of the window's document may take longer than a moment (it then shows
// what it does first: App::runLong).
bool exportMayBeLong(const App& app);

// The active GenoMap drawn with the window's options, made into the format and saved. A picture
// that cannot be made says so ("Could not export ...").
void exportPictureFile(App& app, PictureFormat format);

// The document as GEDCOM, saved as "{base}.ged".
void exportGedcomFile(App& app);

// Prints the active GenoMap on the stored page layout: the print sheet is made now and printed
// once it is laid out, at the next display frame (printPreparedSheet).
void printMap(App& app);
// Opens the system's print dialog for the prepared sheet: the desktop shell's print operation,
// else the browser's print.
void printPreparedSheet(App& app);

// The print sheet as the page's markup: the paper size for the printer, then one block per page
// holding the page's picture, a page break after every page but the last.
std::string printSheetMarkup(const PrintSheet& sheet);

}  // namespace rw::ui
