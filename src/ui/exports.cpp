#include "ui/exports.h"

#include <memory>

#include "model/gedcom.h"
#include "platform/json.h"
#include "render/export_picture.h"
#include "render/markup.h"
#include "render/picture_exports.h"

namespace rw::ui {

namespace {

constexpr PictureFormatInfo kSvg{".svg", "SVG", "image/svg+xml", "SVG exported"};
constexpr PictureFormatInfo kPng{".png", "PNG", "image/png", "PNG exported"};
constexpr PictureFormatInfo kEmf{".emf", "Enhanced Metafile", "image/emf", "MetaFile exported"};

using platform::Bytes;
using platform::Completion;
using platform::Outcome;

// Makes the file's bytes from the active GenoMap as it is now (edits made while it is encoded do
// not reach it); completes once, possibly later.
void encode(const App& app, PictureFormat format, Completion<Bytes> done) {
  const GenogramDocument& doc = app.document();
  if (format == PictureFormat::png) {
    exportMapPng(doc, doc.activeMap(), app.renderOptions(), photoLinks(), std::move(done));
    return;
  }
  const ExportedPicture picture = exportPicture(doc, doc.activeMap(), app.renderOptions());
  if (format == PictureFormat::svg) done(Outcome<Bytes>::success(Bytes(picture.svg.begin(), picture.svg.end())));
  else exportEmf(picture, std::move(done));
}

// The page's markup gives every page of the sheet the same ids (clip paths), and the window's
// drawing holds them too: each page's are made its own, so that no reference reaches another
// drawing.
std::string withOwnIds(std::string_view page, std::string_view prefix) {
  static constexpr std::string_view kId = " id=\"";
  static constexpr std::string_view kReference = "clip-path=\"url(#";
  std::string out;
  out.reserve(page.size() + page.size() / 64);
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t id = page.find(kId, at);
    const std::size_t reference = page.find(kReference, at);
    const std::size_t next = std::min(id, reference);
    if (next == std::string_view::npos) break;
    const std::string_view marker = next == id ? kId : kReference;
    out.append(page.substr(at, next - at));
    out.append(marker);
    out.append(prefix);
    at = next + marker.size();
  }
  out.append(page.substr(std::min(at, page.size())));
  return out;
}

// The size of the layout's paper in its orientation, in millimetres.
void paperSize(const PageLayout& layout, double& widthMm, double& heightMm) {
  const PaperSize* paper = findPaper(layout.paper);
  if (!paper) paper = &paperSizes[0];
  widthMm = layout.landscape ? paper->heightMm : paper->widthMm;
  heightMm = layout.landscape ? paper->widthMm : paper->heightMm;
}

}  // namespace

const PictureFormatInfo& pictureFormatInfo(PictureFormat format) {
  switch (format) {
    case PictureFormat::svg: return kSvg;
    case PictureFormat::png: return kPng;
    case PictureFormat::emf: return kEmf;
  }
  return kSvg;
}

std::string pictureFileName(const App& app, PictureFormat format) {
  return exportFileName(baseName(app.session().name()), app.document().activeMap(), pictureFormatInfo(format).extension);
}

void exportPictureFile(App& app, PictureFormat format) {
  const PictureFormatInfo& info = pictureFormatInfo(format);
  const std::string name = pictureFileName(app, format);
  app.host().setClass("", "busy", true);
  encode(app, format, [&app, &info, name](Outcome<Bytes> made) {
    app.host().setClass("", "busy", false);
    if (!made.ok || made.value.empty()) {
      app.toast("Could not export " + name + ": " + (made.ok ? "the picture came out empty" : made.error));
      return;
    }
    app.saveFile(name, std::move(made.value), std::string(info.filterName), std::string(info.extension.substr(1)),
                 std::string(info.mediaType), [&app, &info](bool written) {
                   if (written) app.toast(info.doneMessage);
                 });
  });
}

void exportGedcomFile(App& app) {
  const std::string text = writeGedcom(app.document());
  app.saveFile(baseName(app.session().name()) + ".ged", Bytes(text.begin(), text.end()), "GEDCOM", "ged",
               "application/x-gedcom", [&app](bool written) {
                 if (written) app.toast("GEDCOM exported");
               });
}

std::string printSheetMarkup(const PrintSheet& sheet) {
  std::string out;
  std::size_t size = 256;
  for (const std::string& page : sheet.pages) size += page.size() + page.size() / 64 + 64;
  out.reserve(size);
  // The paper for the printer; the pages draw their own margins. Each page's box is the paper
  // less most of its margins and clips what lies beyond (nothing is drawn there): a box as large
  // as the paper can come out a little larger in print and spill a blank page (WebKitGTK's does).
  out += "<style>@page{size:";
  appendNumber(out, sheet.widthMm);
  out += "mm ";
  appendNumber(out, sheet.heightMm);
  out += "mm;margin:0}.print-page{width:";
  appendNumber(out, sheet.widthMm - kPrintMarginMm + 2);
  out += "mm;height:";
  appendNumber(out, sheet.heightMm - kPrintMarginMm + 2);
  out += "mm}</style>";
  for (std::size_t k = 0; k < sheet.pages.size(); ++k) {
    out += "<div class=\"print-page\">";
    out += withOwnIds(sheet.pages[k], "print" + std::to_string(k + 1) + "-");
    out += "</div>";
  }
  return out;
}

void printMap(App& app) {
  const GenogramDocument& doc = app.document();
  const std::string map = doc.activeMap();
  const ExportedPicture picture = exportPicture(doc, map, app.renderOptions());
  const PrintSheet sheet = printSheet(picture, app.preferences().layout, printTitle(baseName(app.session().name()), map));
  app.host().setHtml("printSheet", printSheetMarkup(sheet));
  app.host().nextFrame(Timer::print);
}

void printPreparedSheet(App& app) {
  if (!app.shellPresent()) {
    app.host().print();
    return;
  }
  // The desktop shell prints the page through its own print operation, with the paper set up.
  double widthMm = 0, heightMm = 0;
  paperSize(app.preferences().layout, widthMm, heightMm);
  json::Value args = json::Value::object();
  args.set("widthMm", json::Value::number(widthMm));
  args.set("heightMm", json::Value::number(heightMm));
  app.host().shellInvoke("print", json::write(args), [&app](bool ok, std::string result) {
    app.host().setHtml("printSheet", "");
    if (!ok) {
      app.toast("Could not print: " + result);
      return;
    }
    // true: printed; false: the dialog was cancelled.
    app.testReport("print", {result == "true" ? "printed" : "cancelled"});
  });
}

}  // namespace rw::ui
