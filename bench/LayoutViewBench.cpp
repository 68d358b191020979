// A layout view's drawing of a page with 20, 200 or 2,000 frames (a quarter of them text frames)
// into a 900 x 700 window at 100 % and 400 %: the first draw of a document just made (its stories
// composed by that draw) and a repaint of the same view, against MuPDF drawing the same window of
// the page from the page's exported PDF (opened, loaded and drawn each time) as the anchor.
// Arguments: frame count, zoom in percent.

#include "host/documents/DocumentManager.h"
#include "host/export/detail/RenderOutput.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViewDrawing.h"
#include "host/views/LayoutViews.h"

#include <benchmark/benchmark.h>

#include <mupdf/fitz.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include <unistd.h>

namespace {

using namespace hs;

constexpr int32 kWidth = 900;
constexpr int32 kHeight = 700;

TestHost& Host() {
  static TestHost host;
  return host;
}

// A new document whose first page holds the frames in a grid inside its margins.
std::unique_ptr<DocBuilder> MakeDocument(int32 frames) {
  auto builder = std::make_unique<DocBuilder>();
  TextBuilder text(*builder);
  const UID spread = builder->GetSpreads().at(0);
  const int32 columns = int32(std::ceil(std::sqrt(double(frames) * 0.75)));
  const int32 rows = (frames + columns - 1) / columns;
  const PMReal cellWidth = 540.0 / columns, cellHeight = 720.0 / rows;
  for (int32 i = 0; i < frames; ++i) {
    const PMReal left = 36 + (i % columns) * cellWidth, top = 36 + (i / columns) * cellHeight;
    const PMRect bounds{left + 1, top + 1, left + cellWidth - 1, top + cellHeight - 1};
    if (i % 4 == 0) {
      text.AddTextFrame(spread, bounds, text.AddStory("Frame " + std::to_string(i) + " with a line of text"));
    } else {
      builder->AddFrame(spread, bounds, 1);
    }
  }
  return builder;
}

// The view of the document at the zoom, the page's top-left corner at the window's.
InterfacePtr<ILayoutControlData> ViewOf(const DocBuilder& builder, PMReal zoom) {
  InterfacePtr<ILayoutControlData> view(Host::Get()->GetUI().GetViews().QueryView(builder.GetDocument(), 0));
  IDataBase* db = builder.GetDataBase();
  const UID spread = builder.GetSpreads().at(0);
  const PMRect page = layout::BoundsInSpread(db, builder.GetPagesOf(spread).at(0));
  view->SetZoom(zoom);
  view->SetScrollOffset(layout::SpreadToPasteboard(db, spread).Transform(PMPoint{page.left, page.top}));
  return view;
}

void BM_ViewFirstDraw(benchmark::State& state) {
  Host();
  const int32 frames = int32(state.range(0));
  const PMReal zoom = PMReal(state.range(1)) / 100;
  std::vector<uint32> pixels;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    auto builder = MakeDocument(frames);
    InterfacePtr<ILayoutControlData> view = ViewOf(*builder, zoom);
    state.ResumeTiming();
    if (!DrawLayoutView(*view, kWidth, kHeight, pixels, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(pixels.data());
    state.PauseTiming();
    view.reset();
    Host::Get()->GetDocuments().Close(builder->GetDocument());
    state.ResumeTiming();
  }
}

void BM_ViewRepaint(benchmark::State& state) {
  Host();
  const int32 frames = int32(state.range(0));
  const PMReal zoom = PMReal(state.range(1)) / 100;
  auto builder = MakeDocument(frames);
  InterfacePtr<ILayoutControlData> view = ViewOf(*builder, zoom);
  std::vector<uint32> pixels;
  std::string error;
  DrawLayoutView(*view, kWidth, kHeight, pixels, error);
  for (auto _ : state) {
    if (!DrawLayoutView(*view, kWidth, kHeight, pixels, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(pixels.data());
  }
  view.reset();
  Host::Get()->GetDocuments().Close(builder->GetDocument());
}

// The anchor: the page exported once, then opened and drawn by MuPDF into the same window.
void BM_PdfAnchor(benchmark::State& state) {
  Host();
  const int32 frames = int32(state.range(0));
  const PMReal zoom = PMReal(state.range(1)) / 100;
  auto builder = MakeDocument(frames);
  IDataBase* db = builder->GetDataBase();
  const UID spread = builder->GetSpreads().at(0);
  exporting::Scene scene;
  scene.db = db;
  scene.spread = spread;
  scene.area = layout::BoundsInSpread(db, builder->GetPagesOf(spread).at(0));
  scene.drawEvents = DrawMode::kPDF;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("layout-view-bench-" + std::to_string(::getpid()) + ".pdf");
  std::string error;
  if (!exporting::WritePdf(file, {scene}, {}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Host::Get()->GetDocuments().Close(builder->GetDocument());
  const std::string path = file.string();
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
  fz_register_document_handlers(ctx);
  for (auto _ : state) {
    fz_document* document = fz_open_document(ctx, path.c_str());
    fz_page* page = fz_load_page(ctx, document, 0);
    fz_pixmap* pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), fz_make_irect(0, 0, kWidth, kHeight), nullptr, 0);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    fz_device* device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_page(ctx, page, device, fz_scale(float(zoom), float(zoom)), nullptr);
    fz_close_device(ctx, device);
    benchmark::DoNotOptimize(fz_pixmap_samples(ctx, pixmap));
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, document);
  }
  fz_drop_context(ctx);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (int64_t frames : {20, 200, 2000})
    for (int64_t zoom : {100, 400}) benchmark->Args({frames, zoom});
}

BENCHMARK(BM_ViewFirstDraw)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewRepaint)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfAnchor)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
