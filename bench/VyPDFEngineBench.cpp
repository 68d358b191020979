// Preview rendering of a text-and-image page at 150 dpi: the engine's first render and its repaint
// from the cached display list, against a separate `mutool draw -r 150` process for the same page.

#include "ui/toolkit/VyPDFEngine.h"

#include "common/VyTextUtils.h"
#include "tests/TestPdfWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr double kZoom = 150.0 / 72.0;
constexpr float kPageWidth = 595;
constexpr float kPageHeight = 842;

// An A4 page with 60 lines of text, a 1200 x 900 RGB image shown at 400 x 300 points and a few
// filled rectangles, written once into a temporary folder that is removed at exit.
class BenchDocument {
public:
    BenchDocument()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;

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

const BenchDocument& Document()
{
    static const BenchDocument document;
    return document;
}

juce::Image PageImage()
{
    return juce::Image(juce::Image::ARGB, static_cast<int>(kPageWidth * kZoom) + 1,
                       static_cast<int>(kPageHeight * kZoom) + 1, true);
}

// Opens the document in the engine at 150 dpi and renders the page whole.
bool OpenAndRender(VyPDFEngine& engine, juce::Graphics& graphics, const juce::Image& image)
{
    engine.SetFolder(Utf8ToUtf16(Document().Folder()));
    engine.SetZoom(kZoom, kZoom);
    return engine.Open(L"page.pdf", false) && engine.Render(graphics, 0, 0, image.getBounds(), 1);
}

// Context creation, opening the file, interpreting the page into its display list and rasterising.
void BM_EngineFirstRender(benchmark::State& state)
{
    juce::Image image = PageImage();
    juce::Graphics graphics(image);
    for (auto _ : state) {
        VyPDFEngine engine;
        if (!OpenAndRender(engine, graphics, image)) {
            state.SkipWithError("the engine cannot render the page");
            break;
        }
    }
}
BENCHMARK(BM_EngineFirstRender)->Unit(benchmark::kMillisecond);

// Rasterising the cached display list again, as a repaint does.
void BM_EngineRepaint(benchmark::State& state)
{
    juce::Image image = PageImage();
    juce::Graphics graphics(image);
    VyPDFEngine engine;
    if (!OpenAndRender(engine, graphics, image)) {
        state.SkipWithError("the engine cannot render the page");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Render(graphics, 0, 0, image.getBounds(), 1));
}
BENCHMARK(BM_EngineRepaint)->Unit(benchmark::kMillisecond);

// The baseline: a `mutool draw` process (start, file open, interpretation, rasterising and PAM output
// to /dev/null), measured in real time.
void BM_MutoolDraw(benchmark::State& state)
{
    const std::string path = Document().Path();
    const char* const arguments[] = {"mutool", "draw", "-q", "-r", "150", "-F", "pam", "-o", "/dev/null",
                                     path.c_str(), "1", nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (::posix_spawnp(&child, "mutool", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0) {
            state.SkipWithError("mutool cannot be started");
            break;
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("mutool failed");
            break;
        }
    }
}
BENCHMARK(BM_MutoolDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
