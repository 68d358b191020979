// A layout view's drawing of a page with N frames (a quarter of them text frames; N from
// "--sizes=20,200,2000", those by default) into a 900 x 700 window at 100 % and 400 %: the first
// draw of a document just made (its stories composed by that draw), a repaint of the same view, and
// typing: a character typed into (or taken out of) the first text frame, then the repaint of that
// frame's box only. The anchor is a viewer's: MuPDF re-drawing the page's display list (made once
// from the page's exported PDF and kept) into the same window, and into the typed frame's box.
// The view's side sends its draw messages to a handler registered for those the client's UI plug-in
// takes, as the client's views do (the client's global text adornment is not stood in).
// Arguments: frame count, zoom in percent.

#include "host/database/IDataBase.h"
#include "host/drawing/DrawEvents.h"
#include "host/drawing/IDrawEventHandler.h"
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
#include "host/layout/LayoutIDs.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"
#include "host/export/detail/PageWalk.h"

#include "bench/BenchSizes.h"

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

// A handler of every draw message the client's UI plug-in registers for (spread, page, layer, group,
// item and master messages), answering as it does for all but the ends of spreads and pages: the
// view's side sends each message to a plug-in, as the client's views do.
class ClientLikeHandler final : public IDrawEventHandler {
public:
  IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
  void AddRef() const override {}
  void Release() const override {}
  void RegisterMessages(IDrawEventDispatcher* dispatcher) override {
    for (int32 message = 10500; message <= 10523; ++message) {
      if (message < 10515 || message > 10517) dispatcher->RegisterHandler(DrawMessageID(message), this, 1);
    }
  }
  void UnRegisterMessages(IDrawEventDispatcher*) override {}
  bool16 HandleDrawEvent(DrawMessageID message, DrawEventData* data) override {
    benchmark::DoNotOptimize(data);
    return kFalse;
  }
};

TestHost& Host() {
  static TestHost host;
  static ClientLikeHandler handler;
  static const bool registered = [] {
    handler.RegisterMessages(DrawEvents::Running());
    return true;
  }();
  (void)registered;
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

// The first text frame, at the page's top-left corner (shown at both zooms), and its story.
struct TypedFrame {
  UID frame = kInvalidUID;
  UID story = kInvalidUID;
};

TypedFrame FirstTextFrame(DocBuilder& builder) {
  TextBuilder text(builder);
  IDataBase* db = builder.GetDataBase();
  for (UID layer : layout::ChildrenOf(db, builder.GetSpreads().at(0))) {
    for (UID item : layout::ChildrenOf(db, layer)) {
      const UID story = db->GetClass(item) == kPageBoss ? kInvalidUID : text.StoryOf(item);
      if (story != kInvalidUID) return {item, story};
    }
  }
  return {};
}

// The view pixels the frame's drawing can reach, as the view's damage would repaint them.
PixelBox BoxOf(const ILayoutControlData& view, IDataBase* db, UID frame) {
  const PMRect extent = exporting::DrawnExtent(db, frame);
  const PMRect shown = view.PasteboardToView(layout::SpreadToPasteboard(db, layout::SpreadOf(db, frame)).Transform(extent));
  const int32 left = int32(std::floor(shown.left)) - 1, top = int32(std::floor(shown.top)) - 1;
  const int32 right = int32(std::ceil(shown.right)) + 1, bottom = int32(std::ceil(shown.bottom)) + 1;
  return PixelBox{left, top, right - left, bottom - top}.Intersect(PixelBox{0, 0, kWidth, kHeight});
}

void BM_ViewTyping(benchmark::State& state) {
  Host();
  const int32 frames = int32(state.range(0));
  const PMReal zoom = PMReal(state.range(1)) / 100;
  auto builder = MakeDocument(frames);
  InterfacePtr<ILayoutControlData> view = ViewOf(*builder, zoom);
  const TypedFrame typed = FirstTextFrame(*builder);
  IDataBase* db = builder->GetDataBase();
  InterfacePtr<ITextModel> model = TextBuilder(*builder).Model(typed.story);
  const PixelBox box = BoxOf(*view, db, typed.frame);
  std::vector<uint32> pixels;
  std::string error;
  DrawLayoutView(*view, kWidth, kHeight, pixels, error);
  bool typedOne = false;
  for (auto _ : state) {
    // A character typed after "Frame", then taken out again: the story keeps its length.
    if (typedOne) {
      model->EditData().Erase(5, 1);
    } else {
      model->EditData().Insert(5, u"x");
    }
    typedOne = !typedOne;
    if (!DrawLayoutViewPart(*view, kWidth, kHeight, box, pixels, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(pixels.data());
  }
  model.reset();
  view.reset();
  Host::Get()->GetDocuments().Close(builder->GetDocument());
}

// The anchor's page: the document's first page exported to PDF, loaded by MuPDF into a display list
// kept for every drawing, as a viewer keeps it. The typed frame's view box as BM_ViewTyping draws it.
class AnchorPage {
public:
  AnchorPage(int32 frames, PMReal zoom, std::string& error) {
    auto builder = MakeDocument(frames);
    IDataBase* db = builder->GetDataBase();
    const UID spread = builder->GetSpreads().at(0);
    {
      InterfacePtr<ILayoutControlData> view = ViewOf(*builder, zoom);
      box_ = BoxOf(*view, db, FirstTextFrame(*builder).frame);
    }
    exporting::Scene scene;
    scene.db = db;
    scene.spread = spread;
    scene.area = layout::BoundsInSpread(db, builder->GetPagesOf(spread).at(0));
    scene.drawEvents = DrawMode::kPDF;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("layout-view-bench-" + std::to_string(::getpid()) + ".pdf");
    const bool written = exporting::WritePdf(file, {scene}, {}, error);
    Host::Get()->GetDocuments().Close(builder->GetDocument());
    if (!written) return;
    ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx_);
    fz_document* document = fz_open_document(ctx_, file.string().c_str());
    fz_page* page = fz_load_page(ctx_, document, 0);
    list_ = fz_new_display_list_from_page(ctx_, page);
    fz_drop_page(ctx_, page);
    fz_drop_document(ctx_, document);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  ~AnchorPage() {
    if (!ctx_) return;
    fz_drop_pixmap(ctx_, pixmap_);
    fz_drop_display_list(ctx_, list_);
    fz_drop_context(ctx_);
  }
  AnchorPage(const AnchorPage&) = delete;
  AnchorPage& operator=(const AnchorPage&) = delete;

  bool Ok() const { return list_ != nullptr; }
  const PixelBox& Box() const { return box_; }

  // The list drawn at the zoom into the box of the window (the page's top-left at the window's),
  // into pixels kept from the drawing before, as a viewer keeps its window's.
  void Draw(PMReal zoom, const PixelBox& box) {
    const fz_irect bounds = fz_make_irect(box.x, box.y, box.x + box.width, box.y + box.height);
    const fz_irect held = pixmap_ ? fz_pixmap_bbox(ctx_, pixmap_) : fz_empty_irect;
    if (held.x0 != bounds.x0 || held.y0 != bounds.y0 || held.x1 != bounds.x1 || held.y1 != bounds.y1) {
      fz_drop_pixmap(ctx_, pixmap_);
      pixmap_ = fz_new_pixmap_with_bbox(ctx_, fz_device_rgb(ctx_), bounds, nullptr, 0);
    }
    fz_clear_pixmap_with_value(ctx_, pixmap_, 255);
    fz_device* device = fz_new_draw_device(ctx_, fz_identity, pixmap_);
    const fz_rect scissor = fz_make_rect(float(box.x), float(box.y), float(box.x + box.width), float(box.y + box.height));
    fz_run_display_list(ctx_, list_, device, fz_scale(float(zoom), float(zoom)), scissor, nullptr);
    fz_close_device(ctx_, device);
    benchmark::DoNotOptimize(fz_pixmap_samples(ctx_, pixmap_));
    fz_drop_device(ctx_, device);
  }

private:
  fz_context* ctx_ = nullptr;
  fz_display_list* list_ = nullptr;
  fz_pixmap* pixmap_ = nullptr;
  PixelBox box_;
};

// The anchor of the repaint: MuPDF re-drawing the kept page into the whole window.
void BM_MuPdfRedraw(benchmark::State& state) {
  Host();
  const PMReal zoom = PMReal(state.range(1)) / 100;
  std::string error;
  AnchorPage page(int32(state.range(0)), zoom, error);
  if (!page.Ok()) {
    state.SkipWithError(error.empty() ? "cannot load the page" : error.c_str());
    return;
  }
  for (auto _ : state) page.Draw(zoom, PixelBox{0, 0, kWidth, kHeight});
}

// The anchor of typing: MuPDF re-drawing the typed frame's box of the kept page.
void BM_MuPdfRedrawTypedBox(benchmark::State& state) {
  Host();
  const PMReal zoom = PMReal(state.range(1)) / 100;
  std::string error;
  AnchorPage page(int32(state.range(0)), zoom, error);
  if (!page.Ok()) {
    state.SkipWithError(error.empty() ? "cannot load the page" : error.c_str());
    return;
  }
  for (auto _ : state) page.Draw(zoom, page.Box());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::int64_t> sizes = BenchSizes(argc, argv, {20, 200, 2000});
  const auto apply = [&](benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t frames : sizes)
      for (const std::int64_t zoom : {100, 400}) benchmark->Args({frames, zoom});
    benchmark->Unit(benchmark::kMillisecond);
  };
  apply(benchmark::RegisterBenchmark("BM_ViewFirstDraw", BM_ViewFirstDraw));
  apply(benchmark::RegisterBenchmark("BM_ViewRepaint", BM_ViewRepaint));
  apply(benchmark::RegisterBenchmark("BM_MuPdfRedraw", BM_MuPdfRedraw));
  apply(benchmark::RegisterBenchmark("BM_ViewTyping", BM_ViewTyping));
  apply(benchmark::RegisterBenchmark("BM_MuPdfRedrawTypedBox", BM_MuPdfRedrawTypedBox));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
