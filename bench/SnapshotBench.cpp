// A raw snapshot (scale 1, 72 dpi) of a spread area holding a frame with a placed image and a text
// frame, against creating and clearing a pixmap of the same size with MuPDF alone.

#include "host/base/IDFile.h"
#include "host/export/SnapshotImageAccessor.h"
#include "host/export/SnapshotUtilsEx.h"
#include "host/export/detail/RenderOutput.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <benchmark/benchmark.h>

#include <mupdf/fitz.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace {

using namespace hs;

const PMRect kArea{0, 0, 400, 300};

// One host and one document for the whole program: a 200 x 100 picture in a frame and a text
// frame beside it.
struct Fixture {
  Fixture() : folder(std::filesystem::temp_directory_path() / ("snapshot-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
    exporting::RgbPixels pixels;
    pixels.width = 200;
    pixels.height = 100;
    pixels.rowBytes = 600;
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 200; ++x) {
        pixels.bytes.insert(pixels.bytes.end(), {uchar(x), uchar(y * 2), uchar(x ^ y)});
      }
    }
    std::vector<uchar> png;
    std::string error;
    exporting::EncodePng(pixels, png, error);
    std::ofstream(folder / "picture.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    const UID spread = doc.GetSpreads().at(0);
    const UID frame = doc.AddFrame(spread, {10, 10, 210, 110}, 1);
    doc.AddPlacedFile(frame, IDFile(folder / "picture.png"));
    TextBuilder text(doc);
    text.AddTextFrame(spread, {10, 150, 390, 290}, text.AddStory("A headline\rand a second paragraph of text"));
    spreadRef = UIDRef(doc.GetDataBase(), spread);
  }
  ~Fixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  TestHost host;
  DocBuilder doc;
  UIDRef spreadRef;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void BM_RawSnapshot(benchmark::State& state) {
  Fixture& fixture = Get();
  for (auto _ : state) {
    SnapshotUtilsEx snapshot(kArea, PMMatrix(), fixture.spreadRef, 1.0, 1.0, 72.0, 72.0, 0.0, 1, kFalse, kFalse);
    snapshot.Draw(0x1000, 0, 7.0, 0, 3, nullptr, nullptr, 1);
    std::unique_ptr<SnapshotImageAccessor> accessor(snapshot.CreateAGMImageAccessor());
    benchmark::DoNotOptimize(accessor->GetBaseAddr());
  }
}
BENCHMARK(BM_RawSnapshot)->Unit(benchmark::kMicrosecond);

void BM_ClearedPixmapBaseline(benchmark::State& state) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  for (auto _ : state) {
    fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_rgb(ctx), 400, 300, nullptr, 0);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    benchmark::DoNotOptimize(fz_pixmap_samples(ctx, pixmap));
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_drop_context(ctx);
}
BENCHMARK(BM_ClearedPixmapBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
