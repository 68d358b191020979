// The preview PDFs a page check-in makes for every page (the main preset's PDF, an extra preset's
// PDF and the low-resolution copy of the main one, optimised at 72 dpi as the content server's
// default asks), against the anchor: the same page exported once to one PDF. The pages are those of
// a document of N pages, each with a headline and body text and a placed photo (PNG) of its own in
// a 270 x 180 point frame, by default 600 x 400 pixels (160 dpi, so the optimiser re-encodes it).
// Every iteration starts without the pictures and streams the exports keep for the next PDF.
// Arguments: --pages=N (default 50), --photo-dpi=N (default 160; at 72 or less the optimiser
// re-encodes nothing), --keep (the PDFs stay in the temporary folder). Reports the time of the whole document and, as "page", the
// time per page.

#include "common/VyPDFOptimizer.h"
#include "host/base/IDFile.h"
#include "host/export/detail/DecodedRasters.h"
#include "host/export/detail/RenderOutput.h"
#include "host/export/detail/StreamDeflater.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"

#include <Magick++.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace hs;

constexpr int kOptimizerSetting = 72;

int& PageCount() {
  static int pages = 50;
  return pages;
}

// --photo-dpi=N: the resolution at which the photos are shown (their pixel size follows).
int& PhotoDpi() {
  static int dpi = 160;
  return dpi;
}

// --keep: the PDFs stay in the temporary folder, to be looked at.
bool& Keep() {
  static bool keep = false;
  return keep;
}

// A smooth photo-like picture with some grain (8-bit RGB PNG), carrying its resolution so that it is
// shown at that resolution.
std::vector<uchar> PhotoPng(int32 width, int32 height, unsigned seed, int dpi) {
  std::vector<uchar> rgb(std::size_t(width) * height * 3);
  const double phase = seed;
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int grain = int((seed >> 16) & 3);
      uchar* p = rgb.data() + (std::size_t(y) * width + x) * 3;
      p[0] = uchar((x * 255 / width + grain) & 255);
      p[1] = uchar((y * 255 / height + grain) & 255);
      p[2] = uchar((128 + 100 * std::sin(x * 0.05 + phase) * std::cos(y * 0.04)) + grain);
    }
  }
  Magick::InitializeMagick(nullptr);
  Magick::Image image(unsigned(width), unsigned(height), "RGB", Magick::CharPixel, rgb.data());
  image.depth(8);
  image.resolutionUnits(Magick::PixelsPerInchResolution);
  image.density(Magick::Geometry(unsigned(dpi), unsigned(dpi)));
  image.magick("PNG");
  Magick::Blob blob;
  image.write(&blob);
  const auto* data = static_cast<const uchar*>(blob.data());
  return std::vector<uchar>(data, data + blob.length());
}

struct Fixture {
  Fixture()
      : folder(std::filesystem::temp_directory_path() / ("page-previews-bench-" + std::to_string(::getpid()))),
        doc(DocumentSetup{612, 792, false, PageCount()}) {
    std::filesystem::create_directories(folder);
    TextBuilder text(doc);
    IDataBase* db = doc.GetDataBase();
    std::string body;
    for (int i = 0; i < 12; ++i) body += "Body paragraph with enough words to fill a line or two of the column. ";
    for (const UID spread : doc.GetSpreads()) {
      for (const UID page : doc.GetPagesOf(spread)) {
        const PMRect bounds = layout::BoundsInSpread(db, page);
        const PMReal left = bounds.left + 36, top = bounds.top + 36;
        text.AddTextFrame(spread, {left, top, left + 540, top + 60}, text.AddStory("A headline for the page"));
        const std::filesystem::path photo = folder / ("photo-" + std::to_string(scenes.size()) + ".png");
        const std::vector<uchar> png =
            PhotoPng(270 * PhotoDpi() / 72, 180 * PhotoDpi() / 72, unsigned(scenes.size()) + 1, PhotoDpi());
        std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        const UID frame = doc.AddFrame(spread, {left, top + 80, left + 270, top + 260}, 1);
        doc.AddPlacedFile(frame, IDFile(photo));
        text.AddTextFrame(spread, {left + 290, top + 80, left + 540, top + 700}, text.AddStory(body + "\r" + body));
        text.AddTextFrame(spread, {left, top + 280, left + 270, top + 700}, text.AddStory(body));
        scenes.push_back(exporting::Scene{db, spread, kInvalidUID, bounds, DrawMode::kPDF});
      }
    }
  }
  ~Fixture() {
    if (Keep()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  TestHost host;
  DocBuilder doc;
  std::vector<exporting::Scene> scenes;
};

Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

// Every iteration starts as a check-in of pages not exported before: no decoded picture and no
// compressed stream kept from the previous iteration.
void StartCold(benchmark::State& state) {
  state.PauseTiming();
  exporting::DecodedRasters::Shared().Clear();
  exporting::StreamDeflater::Shared().Clear();
  state.ResumeTiming();
}

void PerPage(benchmark::State& state, std::size_t pages) {
  state.counters["page"] = benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

// Per page, as the check-in makes them: the main preset's PDF, an extra preset's PDF, and the
// optimised low-resolution copy of the main one.
void BM_CheckInPreviewSet(benchmark::State& state) {
  Fixture& fixture = Get();
  const exporting::PdfInfo main{"Prensa", "Page text", 0, 0};
  const exporting::PdfInfo extra{"Web", "Page text", 0, 0};
  std::string error;
  for (auto _ : state) {
    StartCold(state);
    for (std::size_t i = 0; i < fixture.scenes.size(); ++i) {
      const std::filesystem::path mainFile = fixture.folder / ("PDF_1_" + std::to_string(i) + ".pdf");
      const std::filesystem::path extraFile = fixture.folder / ("PDF_1_" + std::to_string(i) + "OP_(P9).pdf");
      const std::filesystem::path lowFile = fixture.folder / ("PDF_1_" + std::to_string(i) + "LR.pdf");
      if (!exporting::WritePdf(mainFile, {fixture.scenes[i]}, main, error) ||
          !exporting::WritePdf(extraFile, {fixture.scenes[i]}, extra, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
      VyPDFOptimizer optimizer(kOptimizerSetting, kOptimizerSetting);
      optimizer.SetQuality(kOptimizerSetting);
      if (!optimizer.Open(mainFile.wstring()) || !optimizer.Optimize(lowFile.wstring())) {
        state.SkipWithError("the optimiser failed");
        return;
      }
      optimizer.Close();
    }
  }
  PerPage(state, fixture.scenes.size());
}

// The anchor: each page exported once, to one PDF.
void BM_OnePdfPerPageAnchor(benchmark::State& state) {
  Fixture& fixture = Get();
  const exporting::PdfInfo main{"Prensa", "Page text", 0, 0};
  std::string error;
  for (auto _ : state) {
    StartCold(state);
    for (std::size_t i = 0; i < fixture.scenes.size(); ++i) {
      const std::filesystem::path file = fixture.folder / ("anchor_" + std::to_string(i) + ".pdf");
      if (!exporting::WritePdf(file, {fixture.scenes[i]}, main, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
  }
  PerPage(state, fixture.scenes.size());
}

BENCHMARK(BM_CheckInPreviewSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePdfPerPageAnchor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--pages=", 8) == 0) PageCount() = std::max(1, std::atoi(argv[i] + 8));
    if (std::strncmp(argv[i], "--photo-dpi=", 12) == 0) PhotoDpi() = std::clamp(std::atoi(argv[i] + 12), 1, 1200);
    if (std::strcmp(argv[i], "--keep") == 0) Keep() = true;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
