// Preview rendering of a text-and-image page at 72, 150 and 300 dpi: the engine's first render and its
// repaint from the cached display list, against MuPDF drawing the same page through its own display
// list into its own pixmap at the same resolution in the same process (what `mutool draw` does
// without process start-up and file output), and against a separate `mutool draw` process.
//
// Peak memory, one side per process: `pdf_engine_bench --peak=engine|mupdf --dpi=N` renders the
// page once and repaints it once, then prints the peak resident set in KiB (--folder=F renders
// F/page.pdf instead of writing the page first).

#include "BenchFolder.h"
#include "ui/toolkit/VyPDFEngine.h"

#include "common/VyTextUtils.h"
#include "tests/TestPdfWriter.h"

#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr size_t kStoreLimit = 256u << 20;
constexpr float kPageWidth = 595;
constexpr float kPageHeight = 842;

// An A4 page with 60 lines of text, a 1200 x 900 RGB image shown at 400 x 300 points and a few
// filled rectangles, written once into a temporary folder that is removed at exit.
class BenchDocument {
public:
    BenchDocument()
    {
        folder_ = NewBenchFolder();
        if (folder_.empty())
            std::abort();

        TestPdfWriter writer;
        TestPdfImage image;
        image.width = 1200;
        image.height = 900;
        const int id = writer.AddImage(image);
        std::string contents = "BT /F1 10 Tf 12 TL 50 800 Td\n";
        for (int line = 0; line < 60; ++line)
            contents += "(Line " + std::to_string(line) +
                        ": the quick brown fox jumps over the lazy dog, 0123456789.) Tj T*\n";
        contents += "ET\n";
        contents += DrawImage("Im0", 100, 60, 400, 300);
        for (int i = 0; i < 5; ++i)
            contents += FillRectangle(0.2 * i, 0.5, 1 - 0.2 * i, 40 + 100 * i, 20, 80, 30);
        writer.AddPage(kPageWidth, kPageHeight, contents, {{"Im0", id}});
        writer.Save(Path());
    }

    ~BenchDocument()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string Folder() const { return folder_.string(); }
    std::string Path() const { return (folder_ / "page.pdf").string(); }

private:
    std::filesystem::path folder_;
};

// The folder of page.pdf given to a child process (--folder=), so that it renders the parent's file
// instead of writing its own; empty in the parent.
std::string& GivenFolder()
{
    static std::string folder;
    return folder;
}

const BenchDocument& Document()
{
    static const BenchDocument document;
    return document;
}

std::string DocumentFolder()
{
    return GivenFolder().empty() ? Document().Folder() : GivenFolder();
}

double ZoomOf(std::int64_t dpi)
{
    return static_cast<double>(dpi) / 72.0;
}

// The target the engine paints into: an off-screen image with alpha, or (opaque) the pixel format
// of an opaque window's back buffer.
juce::Image PageImage(double zoom, bool opaque = false)
{
    return juce::Image(opaque ? juce::Image::RGB : juce::Image::ARGB, static_cast<int>(kPageWidth * zoom) + 1,
                       static_cast<int>(kPageHeight * zoom) + 1, true);
}

// Opens the document in the engine at the zoom and renders the page whole.
bool OpenAndRender(VyPDFEngine& engine, juce::Graphics& graphics, const juce::Image& image, double zoom)
{
    engine.SetFolder(Utf8ToUtf16(DocumentFolder()));
    engine.SetZoom(zoom, zoom);
    return engine.Open(L"page.pdf", false) && engine.Render(graphics, 0, 0, image.getBounds(), 1);
}

// Context creation, opening the file, interpreting the page into its display list and rasterising
// into the target image.
void BM_EngineFirstRender(benchmark::State& state)
{
    const double zoom = ZoomOf(state.range(0));
    juce::Image image = PageImage(zoom, state.range(1) != 0);
    juce::Graphics graphics(image);
    for (auto _ : state) {
        VyPDFEngine engine;
        if (!OpenAndRender(engine, graphics, image, zoom)) {
            state.SkipWithError("the engine cannot render the page");
            break;
        }
    }
}

// Rasterising the cached display list again into the target image, as a repaint does.
void BM_EngineRepaint(benchmark::State& state)
{
    const double zoom = ZoomOf(state.range(0));
    juce::Image image = PageImage(zoom, state.range(1) != 0);
    juce::Graphics graphics(image);
    VyPDFEngine engine;
    if (!OpenAndRender(engine, graphics, image, zoom)) {
        state.SkipWithError("the engine cannot render the page");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Render(graphics, 0, 0, image.getBounds(), 1));
}

// MuPDF on its own: the page's display list, made once per document as `mutool draw` makes it.
class MuPdfPage {
public:
    MuPdfPage() : context_(fz_new_context(nullptr, nullptr, kStoreLimit))
    {
        fz_register_document_handlers(context_);
        document_ = fz_open_document(context_, (DocumentFolder() + "/page.pdf").c_str());
        page_ = fz_load_page(context_, document_, 0);
        list_ = fz_new_display_list_from_page(context_, page_);
    }
    ~MuPdfPage()
    {
        fz_drop_pixmap(context_, pixmap_);
        fz_drop_display_list(context_, list_);
        fz_drop_page(context_, page_);
        fz_drop_document(context_, document_);
        fz_drop_context(context_);
    }
    MuPdfPage(const MuPdfPage&) = delete;
    MuPdfPage& operator=(const MuPdfPage&) = delete;

    // Draws the list into a BGR pixmap (with alpha, cleared to white) at the zoom, as `mutool draw`
    // does for each page; returns the first sample so nothing is optimised away. The pixmap of the
    // previous draw is reused when it has the size, as the engine reuses its canvas.
    unsigned char Draw(double zoom)
    {
        const fz_matrix transform = fz_scale(static_cast<float>(zoom), static_cast<float>(zoom));
        const fz_irect box = fz_round_rect(fz_transform_rect(fz_bound_page(context_, page_), transform));
        const fz_irect kept = pixmap_ != nullptr ? fz_pixmap_bbox(context_, pixmap_) : fz_empty_irect;
        if (pixmap_ == nullptr || kept.x0 != box.x0 || kept.y0 != box.y0 || kept.x1 != box.x1 || kept.y1 != box.y1) {
            fz_drop_pixmap(context_, pixmap_);
            pixmap_ = fz_new_pixmap_with_bbox(context_, fz_device_bgr(context_), box, nullptr, 1);
        }
        fz_clear_pixmap_with_value(context_, pixmap_, 255);
        fz_device* device = fz_new_draw_device(context_, fz_identity, pixmap_);
        fz_run_display_list(context_, list_, device, transform, fz_infinite_rect, nullptr);
        fz_close_device(context_, device);
        fz_drop_device(context_, device);
        return fz_pixmap_samples(context_, pixmap_)[0];
    }

private:
    fz_context* context_;
    fz_document* document_ = nullptr;
    fz_page* page_ = nullptr;
    fz_display_list* list_ = nullptr;
    fz_pixmap* pixmap_ = nullptr;
};

// The in-process anchor of a first render: context, document, page, display list and one draw.
void BM_MuPdfFirstRender(benchmark::State& state)
{
    const double zoom = ZoomOf(state.range(0));
    for (auto _ : state) {
        MuPdfPage page;
        benchmark::DoNotOptimize(page.Draw(zoom));
    }
}

// The in-process anchor of a repaint: the kept display list drawn again into the kept pixmap.
void BM_MuPdfRepaint(benchmark::State& state)
{
    const double zoom = ZoomOf(state.range(0));
    MuPdfPage page;
    for (auto _ : state)
        benchmark::DoNotOptimize(page.Draw(zoom));
}

void Resolutions(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("dpi")->Arg(72)->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond);
}

// The engine's side also per target format: 0 an image with alpha, 1 an opaque one.
void ResolutionsAndTargets(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"dpi", "opaque"})->Unit(benchmark::kMillisecond);
    for (const std::int64_t dpi : {72, 150, 300})
        for (const std::int64_t opaque : {0, 1})
            bench->Args({dpi, opaque});
}

BENCHMARK(BM_EngineFirstRender)->Apply(ResolutionsAndTargets);
BENCHMARK(BM_MuPdfFirstRender)->Apply(Resolutions);
BENCHMARK(BM_EngineRepaint)->Apply(ResolutionsAndTargets);
BENCHMARK(BM_MuPdfRepaint)->Apply(Resolutions);

// One first render and one repaint on the side named, then the peak resident set in KiB.
int PrintPeakMemory(const std::string& side, long dpi)
{
    const double zoom = ZoomOf(dpi);
    if (side == "engine") {
        juce::Image image = PageImage(zoom);
        juce::Graphics graphics(image);
        VyPDFEngine engine;
        if (!OpenAndRender(engine, graphics, image, zoom) || !engine.Render(graphics, 0, 0, image.getBounds(), 1))
            return 1;
    } else if (side == "mupdf") {
        MuPdfPage page;
        page.Draw(zoom);
        page.Draw(zoom);
    } else {
        return 2;
    }
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %ld dpi: peak resident %ld KiB\n", side.c_str(), dpi, usage.ru_maxrss);
    return 0;
}

// Runs the program (looked up on PATH) with the arguments once per iteration, in real time; the
// benchmark fails with `what` when it cannot start or exits other than with 0.
void RunProcesses(benchmark::State& state, const char* const* arguments, const char* what)
{
    for (auto _ : state) {
        pid_t child = 0;
        if (::posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char* const*>(arguments), environ) !=
            0) {
            state.SkipWithError(what);
            break;
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(what);
            break;
        }
    }
}

// The whole-process baseline: a `mutool draw` process (start, file open, interpretation,
// rasterising and PAM output to /dev/null).
void BM_MutoolDraw(benchmark::State& state)
{
    const std::string path = Document().Path();
    const std::string dpi = std::to_string(state.range(0));
    const char* const arguments[] = {"mutool", "draw", "-q", "-r", dpi.c_str(), "-F", "pam", "-o", "/dev/null",
                                     path.c_str(), "1", nullptr};
    RunProcesses(state, arguments, "mutool cannot be started or failed");
}
BENCHMARK(BM_MutoolDraw)->Apply(Resolutions)->UseRealTime();

// The engine's side of the whole-process pair: this program started to render the page once and
// repaint it once.
void BM_EngineProcess(benchmark::State& state)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string dpi = "--dpi=" + std::to_string(state.range(0));
    const std::string folder = "--folder=" + DocumentFolder();
    const char* const arguments[] = {self.c_str(), "--peak=engine", dpi.c_str(), folder.c_str(), "--quiet", nullptr};
    RunProcesses(state, arguments, "the engine process cannot be started or failed");
}
BENCHMARK(BM_EngineProcess)->Apply(Resolutions)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::string side;
    long dpi = 150;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--peak=", 7) == 0)
            side = argv[i] + 7;
        else if (std::strncmp(argv[i], "--dpi=", 6) == 0)
            dpi = std::strtol(argv[i] + 6, nullptr, 10);
        else if (std::strncmp(argv[i], "--folder=", 9) == 0)
            GivenFolder() = argv[i] + 9;
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
    }
    if (!side.empty()) {
        if (quiet && std::freopen("/dev/null", "w", stdout) == nullptr)
            return 3;
        return PrintPeakMemory(side, dpi);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
