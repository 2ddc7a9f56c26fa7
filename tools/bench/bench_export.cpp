// The picture exports of a GenoMap of 3,000 people: the stand-alone picture (SVG), the EMF of it,
// and the PNG, split into librsvg's part (reading and drawing the picture) and the PNG encoding,
// and the PNG of an arranged 3,000-person chart against librsvg drawing it whole;
// the document's own XML writing as a baseline measured in the same run.
//   build/<dir>/bin/bench_export --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//   RW_BENCH_SVG_OUT=FILE bench_export ...   also writes the picture's SVG to FILE

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "common/family_trees.h"
#include "layout/arrange_document.h"
#include "model/document.h"
#include "platform/native/native_services.h"
#include "platform/native/rsvg_support.h"
#include "render/emf.h"
#include "render/export_picture.h"
#include "render/picture_exports.h"
#include "family_tree.h"

namespace {

const rw::GenogramDocument& tree() {
  static const rw::GenogramDocument doc = rw::bench::familyTree(3000);
  return doc;
}

const rw::ExportedPicture& picture() {
  static const rw::ExportedPicture pic = [] {
    rw::ExportedPicture exported = rw::exportPicture(tree(), "GenoMap1", {});
    if (const char* out = std::getenv("RW_BENCH_SVG_OUT")) std::ofstream(out, std::ios::binary) << exported.svg;
    return exported;
  }();
  return pic;
}

void installServices() {
  static const bool installed = (rw::platform::installNativeServices(), true);
  (void)installed;
}

void BM_ExportSvg3000(benchmark::State& state) {
  for (auto _ : state) {
    rw::ExportedPicture pic = rw::exportPicture(tree(), "GenoMap1", {});
    benchmark::DoNotOptimize(pic);
  }
  state.counters["svgKB"] = static_cast<double>(picture().svg.size()) / 1024;
  state.counters["width"] = picture().w;
  state.counters["height"] = picture().h;
}
BENCHMARK(BM_ExportSvg3000)->Unit(benchmark::kMillisecond);

// The EMF of the picture's SVG text: reading it back and writing the records.
void BM_Emf3000(benchmark::State& state) {
  installServices();
  std::size_t bytes = 0;
  for (auto _ : state) {
    rw::platform::Bytes emf = rw::platform::await<rw::platform::Bytes>([](auto done) { rw::exportEmf(picture(), done); });
    bytes = emf.size();
    benchmark::DoNotOptimize(emf);
  }
  state.counters["emfKB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_Emf3000)->Unit(benchmark::kMillisecond);

// The EMF's first part: reading the picture's markup back with the XML reader.
void BM_EmfReadBack3000(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<rw::XmlElement> root = rw::parsePictureSvg(picture().svg);
    benchmark::DoNotOptimize(root);
  }
}
BENCHMARK(BM_EmfReadBack3000)->Unit(benchmark::kMillisecond);

// The whole PNG export of the picture: rasterising at the scale rule and encoding.
void BM_Png3000(benchmark::State& state) {
  installServices();
  const rw::PixelSize size = rw::pngSize(picture().w, picture().h);
  std::size_t bytes = 0;
  for (auto _ : state) {
    rw::platform::Bytes png = rw::platform::await<rw::platform::Bytes>([](auto done) { rw::exportPng(picture(), done); });
    bytes = png.size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["pngKB"] = static_cast<double>(bytes) / 1024;
  state.counters["pixelsWide"] = size.width;
  state.counters["pixelsHigh"] = size.height;
}
BENCHMARK(BM_Png3000)->Unit(benchmark::kMillisecond);

// librsvg's part of the PNG export: reading the picture and drawing it onto the image surface.
void BM_PngLibrsvgPart3000(benchmark::State& state) {
  const rw::PixelSize size = rw::pngSize(picture().w, picture().h);
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    cairo_t* cr = cairo_create(surface);
    const rw::platform::RsvgDocument document(picture().svg);
    cairo_scale(cr, size.width / static_cast<double>(picture().w), size.height / static_cast<double>(picture().h));
    document.render(cr, 0, 0, picture().w, picture().h);
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}
BENCHMARK(BM_PngLibrsvgPart3000)->Unit(benchmark::kMillisecond);

// The PNG export of an arranged chart (a generated family tree of 3,000 people laid out by
// AutoArrange, so that no name block lies on another), against librsvg drawing the whole picture
// at the same size in the same run: the export draws the texts apart (render/picture_texts.h).
const rw::ExportedPicture& arrangedPicture() {
  static const rw::ExportedPicture pic = [] {
    installServices();
    rw::testing::TreeShape shape;
    shape.people = 3000;
    shape.seed = 20240611;
    rw::GenogramDocument doc = rw::GenogramDocument::parse(rw::testing::genoProXml(rw::testing::generateTree(shape)));
    rw::autoArrange(doc);
    return rw::exportPicture(doc, "GenoMap1", {});
  }();
  return pic;
}

void BM_PngArranged3000(benchmark::State& state) {
  installServices();
  const rw::ExportedPicture& pic = arrangedPicture();
  for (auto _ : state) {
    rw::platform::Bytes png = rw::platform::await<rw::platform::Bytes>([&](auto done) { rw::exportPng(pic, done); });
    benchmark::DoNotOptimize(png);
  }
  const rw::PixelSize size = rw::pngSize(pic.w, pic.h);
  state.counters["pixelsWide"] = size.width;
  state.counters["pixelsHigh"] = size.height;
}
BENCHMARK(BM_PngArranged3000)->Unit(benchmark::kMillisecond);

void BM_PngArrangedWholeByLibrsvg3000(benchmark::State& state) {
  installServices();
  const rw::ExportedPicture& pic = arrangedPicture();
  const rw::PixelSize size = rw::pngSize(pic.w, pic.h);
  for (auto _ : state) {
    rw::platform::Bytes png = rw::platform::await<rw::platform::Bytes>(
        [&](auto done) { rw::platform::services().images->svgToPng(pic.svg, size.width, size.height, done); });
    benchmark::DoNotOptimize(png);
  }
}
BENCHMARK(BM_PngArrangedWholeByLibrsvg3000)->Unit(benchmark::kMillisecond);

// Baseline: writing the same document as XML text.
void BM_BaselineToXml3000(benchmark::State& state) {
  for (auto _ : state) {
    std::string xml = tree().toXml();
    benchmark::DoNotOptimize(xml);
  }
}
BENCHMARK(BM_BaselineToXml3000)->Unit(benchmark::kMillisecond);

}  // namespace
