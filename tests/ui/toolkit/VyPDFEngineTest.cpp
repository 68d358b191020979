#include "ui/toolkit/VyPDFEngine.h"

#include "HostilePdf.h"
#include "TestPdfWriter.h"
#include "TestTemporaryHome.h"
#include "common/VyTextUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <string>
#include <thread>

namespace {

// Page 1: 600 x 800 points, white, with a red rectangle from (100, 200) to (300, 300) in top-down
// coordinates. Page 2: 300 x 200 points, empty.
void WriteTestDocument(const std::string& path)
{
    TestPdfWriter writer;
    writer.AddPage(600, 800, FillRectangle(1, 0, 0, 100, 500, 200, 100));
    writer.AddPage(300, 200, "");
    writer.Save(path);
}

const juce::Colour kBackground(0xff0000ffu);
const juce::Colour kRed(0xffff0000u);
const juce::Colour kWhite(0xffffffffu);

class VyPDFEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestDocument((folder_.Path() / "preview.pdf").string());
        engine_.SetFolder(Utf8ToUtf16(folder_.Path().string()));
    }

    static juce::Image Target(int width, int height)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), kBackground);
        return image;
    }

    TestTemporaryHome folder_;
    VyPDFEngine engine_;
};

TEST_F(VyPDFEngineTest, ReportsPagesAndTheirSizes)
{
    EXPECT_EQ(engine_.GetPageCount(), 0);
    ASSERT_TRUE(engine_.Open(L"preview.pdf", false));
    EXPECT_EQ(engine_.GetPageCount(), 2);
    EXPECT_EQ(engine_.GetFullPath(), Utf8ToUtf16((folder_.Path() / "preview.pdf").string()));

    double width = 0;
    double height = 0;
    engine_.GetPageSize(1, width, height);
    EXPECT_DOUBLE_EQ(width, 600);
    EXPECT_DOUBLE_EQ(height, 800);
    engine_.GetPageSize(2, width, height);
    EXPECT_DOUBLE_EQ(width, 300);
    EXPECT_DOUBLE_EQ(height, 200);

    engine_.SetZoom(2.0, 2.0);
    engine_.GetScaledPageSize(1, width, height);
    EXPECT_DOUBLE_EQ(width, 1200);
    EXPECT_DOUBLE_EQ(height, 1600);

    fz_display_list* first = nullptr;
    fz_display_list* again = nullptr;
    pdf_page* page = engine_.GetPage(1, first);
    ASSERT_NE(page, nullptr);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(engine_.GetPage(1, again), page);
    EXPECT_EQ(again, first);
}

TEST_F(VyPDFEngineTest, PagesOutsideTheDocumentGiveNothing)
{
    ASSERT_TRUE(engine_.Open(L"preview.pdf", false));
    juce::Image image = Target(50, 50);
    juce::Graphics graphics(image);
    for (const int pageNumber : {0, 3, -1}) {
        SCOPED_TRACE(pageNumber);
        fz_display_list* list = reinterpret_cast<fz_display_list*>(&image);
        EXPECT_EQ(engine_.GetPage(pageNumber, list), nullptr);
        EXPECT_EQ(list, nullptr);
        double width = 1;
        double height = 1;
        engine_.GetPageSize(pageNumber, width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        engine_.GetScaledPageSize(pageNumber, width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_FALSE(engine_.Render(graphics, 0, 0, image.getBounds(), pageNumber));
    }
    EXPECT_EQ(image.getPixelAt(25, 25), kBackground);
}

TEST_F(VyPDFEngineTest, ClipThatMissesThePageDrawsNothing)
{
    ASSERT_TRUE(engine_.Open(L"preview.pdf", false));
    juce::Image image = Target(100, 100);
    {
        juce::Graphics graphics(image);
        const auto clip = juce::Rectangle<int>::leftTopRightBottom(700, 10, 800, 90);
        EXPECT_TRUE(engine_.Render(graphics, 0, 0, clip, 1));
        EXPECT_TRUE(engine_.Render(graphics, -1000, -1000, image.getBounds(), 1));
    }
    for (int y = 0; y < image.getHeight(); y += 9)
        for (int x = 0; x < image.getWidth(); x += 9)
            ASSERT_EQ(image.getPixelAt(x, y), kBackground) << x << "," << y;
}

struct RenderCase {
    const char* name;
    double zoom;
    int x;
    int y;
    bool clipped; // clip to the page's top-down rectangle (150, 220) - (400, 600)
};

void PrintTo(const RenderCase& row, std::ostream* out)
{
    *out << row.name;
}

class VyPDFEngineRenderTest : public VyPDFEngineTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(VyPDFEngineRenderTest, DrawsThePageAtItsPlace)
{
    const RenderCase& row = GetParam();
    ASSERT_TRUE(engine_.Open(L"preview.pdf", false));
    engine_.SetZoom(row.zoom, row.zoom);
    const auto at = [&](double px, double py) {
        return juce::Point<int>(row.x + static_cast<int>(px * row.zoom), row.y + static_cast<int>(py * row.zoom));
    };
    juce::Image image = Target(at(650, 850).x, at(650, 850).y);
    const juce::Rectangle<int> clip =
        row.clipped ? juce::Rectangle<int>(at(150, 220), at(400, 600)) : image.getBounds();
    {
        juce::Graphics graphics(image);
        ASSERT_TRUE(engine_.Render(graphics, row.x, row.y, clip, 1));
        // A repaint replays the cached display list and gives the same pixels.
        ASSERT_TRUE(engine_.Render(graphics, row.x, row.y, clip, 1));
    }

    struct Probe {
        double px;
        double py;
        juce::Colour whole; // without a clip
        juce::Colour clipped;
    };
    const Probe probes[] = {
        {200, 250, kRed, kRed},               // inside the rectangle and the clip
        {120, 250, kRed, kBackground},        // inside the rectangle, left of the clip
        {50, 50, kWhite, kBackground},        // page corner, outside the clip
        {350, 500, kWhite, kWhite},           // page, inside the clip
        {590, 790, kWhite, kBackground},      // page's far corner
        {625, 400, kBackground, kBackground}, // right of the page
        {300, 825, kBackground, kBackground}, // below the page
    };
    for (const Probe& probe : probes) {
        const juce::Point<int> pixel = at(probe.px, probe.py);
        EXPECT_EQ(image.getPixelAt(pixel.x, pixel.y), row.clipped ? probe.clipped : probe.whole)
            << "page point " << probe.px << "," << probe.py;
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, VyPDFEngineRenderTest,
                         ::testing::Values(RenderCase{"Zoom1", 1.0, 0, 0, false},
                                           RenderCase{"Zoom2Offset", 2.0, 17, 31, false},
                                           RenderCase{"Zoom1Clipped", 1.0, 5, 9, true},
                                           RenderCase{"Zoom2Clipped", 2.0, 17, 31, true},
                                           RenderCase{"HalfClipped", 0.5, 3, 4, true}),
                         [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

// A page with antialiased text, a scaled image and tinted rectangles, 595 x 842 points.
void WriteRichDocument(const std::string& path)
{
    TestPdfWriter writer;
    TestPdfImage image;
    image.width = 120;
    image.height = 90;
    const int id = writer.AddImage(image);
    std::string contents = "BT /F1 10 Tf 12 TL 50 800 Td\n";
    for (int line = 0; line < 30; ++line)
        contents += "(Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog.) Tj T*\n";
    contents += "ET\n";
    contents += DrawImage("Im0", 100.3, 60.7, 400, 300);
    for (int i = 0; i < 5; ++i)
        contents += FillRectangle(0.2 * i, 0.5, 1 - 0.2 * i, 40.5 + 100 * i, 20.25, 80, 30);
    writer.AddPage(595, 842, contents, {{"Im0", id}});
    writer.Save(path);
}

struct TargetCase {
    const char* name;
    juce::Image::PixelFormat format;
    double zoom;
    bool originAndClip; // the graphics' own origin moved and clip reduced before the render
};

void PrintTo(const TargetCase& row, std::ostream* out)
{
    *out << row.name;
}

class VyPDFEngineTargetTest : public VyPDFEngineTest, public ::testing::WithParamInterface<TargetCase> {
protected:
    juce::Image RenderInto(bool withImageOfThePage)
    {
        const TargetCase& row = GetParam();
        const int width = static_cast<int>(595 * row.zoom) + 40;
        const int height = static_cast<int>(842 * row.zoom) + 40;
        juce::Image image(row.format, width, height, true);
        image.clear(image.getBounds(), kBackground);
        juce::Graphics graphics(image);
        if (row.originAndClip) {
            graphics.setOrigin(11, 13);
            graphics.reduceClipRegion(width / 5, height / 7, width / 2, height / 3);
        }
        // A clip of two rectangles is drawn through an image of the page that JUCE puts in place:
        // the way every target was drawn before the engine drew into targets' pixels.
        if (withImageOfThePage)
            graphics.excludeClipRegion({width - 3, height - 3, 1, 1});
        EXPECT_TRUE(engine_.Render(graphics, 7, 5, {0, 0, width, height}, 1));
        return image;
    }
};

// Drawing into the target's own pixels gives exactly the pixels of drawing an image of the page and
// putting it in place: alpha and opaque targets, 72, 150 and 300 dpi, the graphics' origin and clip.
TEST_P(VyPDFEngineTargetTest, DrawsTheSamePixelsAsThroughAnImageOfThePage)
{
    WriteRichDocument((folder_.Path() / "rich.pdf").string());
    ASSERT_TRUE(engine_.Open(L"rich.pdf", false));
    engine_.SetZoom(GetParam().zoom, GetParam().zoom);
    juce::Image through = RenderInto(true);
    juce::Image direct = RenderInto(false);

    const juce::Image::BitmapData expected(through, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData actual(direct, juce::Image::BitmapData::readOnly);
    int page = 0;
    int differing = 0;
    juce::Point<int> first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // The one pixel left out of the clip of the first render stays the background in both.
            const juce::Colour want = expected.getPixelColour(x, y);
            const juce::Colour got = actual.getPixelColour(x, y);
            page += want != kBackground;
            if (want != got && differing++ == 0)
                first = {x, y};
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first.x << "," << first.y << ": "
                            << actual.getPixelColour(first.x, first.y).toDisplayString(true) << " instead of "
                            << expected.getPixelColour(first.x, first.y).toDisplayString(true);
    // The page was drawn: most of the visible part is not the background.
    EXPECT_GT(page, expected.width * expected.height / (GetParam().originAndClip ? 20 : 2));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, VyPDFEngineTargetTest,
    ::testing::Values(TargetCase{"Alpha72", juce::Image::ARGB, 1.0, false},
                      TargetCase{"Opaque72", juce::Image::RGB, 1.0, false},
                      TargetCase{"Alpha150", juce::Image::ARGB, 150 / 72.0, false},
                      TargetCase{"Opaque150", juce::Image::RGB, 150 / 72.0, false},
                      TargetCase{"Alpha300", juce::Image::ARGB, 300 / 72.0, false},
                      TargetCase{"Opaque300", juce::Image::RGB, 300 / 72.0, false},
                      TargetCase{"AlphaOriginAndClip", juce::Image::ARGB, 1.5, true},
                      TargetCase{"OpaqueOriginAndClip", juce::Image::RGB, 1.5, true}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

TEST_F(VyPDFEngineTest, SecondOpenClosesTheFirstAndRemovesItsFileOnlyWhenAsked)
{
    const std::filesystem::path first = folder_.Path() / "preview.pdf";
    const std::filesystem::path second = folder_.Path() / "other.pdf";
    WriteTestDocument(second.string());

    for (const bool deleteOnClose : {false, true}) {
        SCOPED_TRACE(deleteOnClose);
        ASSERT_TRUE(engine_.Open(L"preview.pdf", deleteOnClose));
        ASSERT_TRUE(engine_.Open(L"other.pdf", false));
        EXPECT_EQ(std::filesystem::exists(first), !deleteOnClose);
        EXPECT_EQ(engine_.GetPageCount(), 2);
        EXPECT_TRUE(std::filesystem::exists(second));
    }

    ASSERT_TRUE(engine_.Open(L"other.pdf", true));
    engine_.Close();
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(engine_.GetPageCount(), 0);
    engine_.Close();
}

TEST_F(VyPDFEngineTest, MissingOrBrokenFileDoesNotOpen)
{
    EXPECT_FALSE(engine_.Open(L"missing.pdf", true));
    EXPECT_EQ(engine_.GetPageCount(), 0);

    TestTemporaryHome::WriteFile(folder_.Path() / "empty.pdf", "");
    EXPECT_FALSE(engine_.Open(L"empty.pdf", false));
    EXPECT_EQ(engine_.GetPageCount(), 0);
    fz_display_list* list = nullptr;
    EXPECT_EQ(engine_.GetPage(1, list), nullptr);
}

TEST_F(VyPDFEngineTest, OpenRaisesExistsWhenTheFileCannotBeTested)
{
    const std::filesystem::path loop = folder_.Path() / "loop";
    std::filesystem::create_symlink(loop, loop);
    engine_.SetFolder(Utf8ToUtf16(loop.string()));
    try {
        (void)engine_.Open(L"preview.pdf", false);
        FAIL() << "no file-system error";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("exists"), std::string::npos);
    }
}

// The C locale is switched for the working thread only: neither the global locale nor another
// thread's locale changes while pages are opened and rendered.
TEST_F(VyPDFEngineTest, LocaleOfOtherThreadsStaysUnchanged)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C.utf8"), nullptr);
    const std::string global = std::setlocale(LC_ALL, nullptr);

    std::atomic<bool> done{false};
    std::atomic<bool> observerReady{false};
    std::atomic<int> changes{0};
    std::atomic<long> samples{0};
    std::thread observer([&] {
        const locale_t own = newlocale(LC_ALL_MASK, "C.utf8", static_cast<locale_t>(0));
        ASSERT_NE(own, static_cast<locale_t>(0));
        uselocale(own);
        const std::size_t maxBytes = MB_CUR_MAX;
        observerReady = true;
        while (!done) {
            if (uselocale(static_cast<locale_t>(0)) != own || MB_CUR_MAX != maxBytes ||
                global != std::setlocale(LC_ALL, nullptr))
                ++changes;
            ++samples;
        }
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(own);
    });
    while (!observerReady)
        std::this_thread::yield();

    const locale_t before = uselocale(static_cast<locale_t>(0));
    juce::Image image = Target(300, 400);
    for (int i = 0; i < 100; ++i) {
        juce::Graphics graphics(image);
        ASSERT_TRUE(engine_.Open(L"preview.pdf", false));
        ASSERT_TRUE(engine_.Render(graphics, 0, 0, image.getBounds(), 1));
        ASSERT_TRUE(engine_.Render(graphics, 0, 0, image.getBounds(), 2));
    }
    done = true;
    observer.join();

    EXPECT_EQ(changes.load(), 0);
    EXPECT_GT(samples.load(), 0);
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), before);
    EXPECT_EQ(global, std::setlocale(LC_ALL, nullptr));
}

// The pages are those of the real page tree, whatever its nodes claim: a count of a hundred
// million over one page, a tree of two levels with a size inherited from the middle node, a node
// that is its own kid.
TEST_F(VyPDFEngineTest, PagesComeFromTheRealPageTree)
{
    using hostile_pdf::WritePdf;
    const auto stream = [](const std::string& content) {
        return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream";
    };
    struct Row {
        const char* name;
        std::string pdf;
        std::vector<std::pair<double, double>> sizes;
    };
    const Row rows[] = {
        {"count of a hundred million", hostile_pdf::PdfClaimingPages(100000000), {{100, 140}}},
        {"count of zero", hostile_pdf::PdfClaimingPages(0), {{100, 140}}},
        {"two levels, inherited size",
         WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 7 >>",
                   "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 5 0 R] /Count 2 /MediaBox [0 0 300 200] >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 140] /Contents 6 0 R >>",
                   "<< /Type /Page /Parent 3 0 R /Contents 6 0 R >>", stream("0 0 1 rg 10 10 50 50 re f\n")}),
         {{300, 200}, {300, 200}, {100, 140}}},
        {"a node that is its own kid",
         WritePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 99 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 60] >>"}),
         {{50, 60}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestTemporaryHome::WriteFile(folder_.Path() / "tree.pdf", row.pdf);
        ASSERT_TRUE(engine_.Open(L"tree.pdf", false));
        std::vector<std::pair<double, double>> sizes;
        for (int page = 1; page <= engine_.GetPageCount(); ++page) {
            double width = 0;
            double height = 0;
            engine_.GetPageSize(page, width, height);
            sizes.emplace_back(width, height);
        }
        EXPECT_EQ(sizes, row.sizes);
    }

    // The one real page under the count of a hundred million is drawn.
    TestTemporaryHome::WriteFile(folder_.Path() / "claims.pdf", hostile_pdf::PdfClaimingPages(100000000));
    ASSERT_TRUE(engine_.Open(L"claims.pdf", false));
    juce::Image image = Target(120, 160);
    {
        juce::Graphics graphics(image);
        ASSERT_TRUE(engine_.Render(graphics, 0, 0, image.getBounds(), 1));
    }
    EXPECT_EQ(image.getPixelAt(50, 70), kRed);
}

// A page whose content inflates to far more than the bounds allow: its step fails when it passes
// the time bound or the memory bound, and says which; an abort from another thread ends it too.
TEST_F(VyPDFEngineTest, AStepPastItsBoundsIsAbandonedAndSaysWhich)
{
    TestTemporaryHome::WriteFile(folder_.Path() / "inflates.pdf", hostile_pdf::PdfInflatingTo(std::size_t{256} << 20));
    juce::Image image = Target(100, 140);
    const auto drawWithin = [&](std::chrono::milliseconds time, std::size_t memory) {
        engine_.SetBounds(time, memory);
        EXPECT_TRUE(engine_.Open(L"inflates.pdf", false));
        juce::Graphics graphics(image);
        return engine_.Render(graphics, 0, 0, image.getBounds(), 1);
    };
    // What ended each step is what the engine says ran over, not how long the step took.
    EXPECT_FALSE(drawWithin(std::chrono::milliseconds(300), 0));
    EXPECT_EQ(engine_.RanOver(), VyPDFEngine::Overrun::kTime);

    EXPECT_FALSE(drawWithin(std::chrono::milliseconds(0), std::size_t{48} << 20));
    EXPECT_EQ(engine_.RanOver(), VyPDFEngine::Overrun::kMemory);

    engine_.SetBounds(std::chrono::milliseconds(0), 0);
    ASSERT_TRUE(engine_.Open(L"inflates.pdf", false));
    std::thread aborter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        engine_.Abort();
    });
    {
        juce::Graphics graphics(image);
        EXPECT_FALSE(engine_.Render(graphics, 0, 0, image.getBounds(), 1));
    }
    aborter.join();
    EXPECT_EQ(engine_.RanOver(), VyPDFEngine::Overrun::kAborted);

    // A file within the bounds opens and draws as ever after them.
    engine_.SetBounds(std::chrono::milliseconds(2000), std::size_t{64} << 20);
    ASSERT_TRUE(engine_.Open(L"preview.pdf", false));
    juce::Graphics graphics(image);
    EXPECT_TRUE(engine_.Render(graphics, 0, 0, image.getBounds(), 2));
    EXPECT_EQ(engine_.RanOver(), VyPDFEngine::Overrun::kNone);
}

// A page whose content is a great many operators that allocate nothing (a graphics state saved
// and restored again and again, inflated through two filters, one in the other): its
// interpretation stops at its time bound and at an abort from another thread, long before MuPDF
// has read all of its operators (the step's progress counts those it read).
TEST_F(VyPDFEngineTest, AStepThatAllocatesNothingStopsAtItsTimeBoundAndAtAnAbort)
{
    constexpr std::size_t kPairs = 25'000'000;
    constexpr int kOperators = 2 * kPairs;
    TestTemporaryHome::WriteFile(folder_.Path() / "saves.pdf", hostile_pdf::PdfOfNestedContent("q Q ", kPairs));
    fz_display_list* list = nullptr;

    engine_.SetBounds(std::chrono::milliseconds(100), 0);
    ASSERT_TRUE(engine_.Open(L"saves.pdf", false));
    EXPECT_EQ(engine_.GetPage(1, list), nullptr);
    EXPECT_EQ(engine_.RanOver(), VyPDFEngine::Overrun::kTime);
    EXPECT_LT(engine_.StepProgress(), kOperators);

    // Without a time bound, aborted once MuPDF is on its way through the operators.
    engine_.SetBounds(std::chrono::milliseconds(0), 0);
    ASSERT_TRUE(engine_.Open(L"saves.pdf", false));
    std::atomic<bool> returned{false};
    pdf_page* page = nullptr;
    std::thread reader([&] {
        page = engine_.GetPage(1, list);
        returned = true;
    });
    while (engine_.StepProgress() < 1000 && !returned)
        std::this_thread::yield();
    engine_.Abort();
    reader.join();
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(engine_.RanOver(), VyPDFEngine::Overrun::kAborted);
    EXPECT_GE(engine_.StepProgress(), 1000);
    EXPECT_LT(engine_.StepProgress(), kOperators);
}

// A page whose content is 200 MB of nothing but white space behind two nested filters: no operator
// to stop at, no allocation of MuPDF's own. Its step stops at the time bound, and at the memory
// bound (the content is decoded into memory the step holds before it is interpreted).
TEST_F(VyPDFEngineTest, AContentOfWhiteSpaceStopsAtItsTimeBoundAndAtItsMemoryBound)
{
    TestTemporaryHome::WriteFile(folder_.Path() / "spaces.pdf",
                                 hostile_pdf::PdfOfNestedContent(std::string(4096, ' '), 50'000));
    fz_display_list* list = nullptr;
    struct Bound
    {
        std::chrono::milliseconds time;
        std::size_t memory;
        VyPDFEngine::Overrun overrun;
    };
    for (const Bound& bound : {Bound{std::chrono::milliseconds(20), 0, VyPDFEngine::Overrun::kTime},
                               Bound{std::chrono::milliseconds(0), std::size_t{32} << 20, VyPDFEngine::Overrun::kMemory}}) {
        engine_.SetBounds(bound.time, bound.memory);
        ASSERT_TRUE(engine_.Open(L"spaces.pdf", false));
        EXPECT_EQ(engine_.GetPage(1, list), nullptr);
        EXPECT_EQ(engine_.RanOver(), bound.overrun);
    }
}

} // namespace
