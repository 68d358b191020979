// A PDF page painted by the preview engine into a real window: what the X server shows is what the
// same paint gives in an off-screen image.

#include "CommandOutput.h"
#include "TestPdfWriter.h"
#include "UiWindowFixture.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/VyPDFEngine.h"

#include <filesystem>
#include <string>

namespace
{
using VyPDFEngineWindowTest = UiWindowFixture;

// Paints the first page of the engine's document at (10, 12) over dark blue.
class PageComponent : public juce::Component
{
public:
    explicit PageComponent(VyPDFEngine& engine) : engine_(engine) {}

    void paint(juce::Graphics& graphics) override
    {
        graphics.fillAll(juce::Colours::darkblue);
        rendered_ = engine_.Render(graphics, 10, 12, getLocalBounds(), 1) && rendered_;
        ++paints_;
    }

    int Paints() const { return paints_; }
    bool Rendered() const { return rendered_; }

private:
    VyPDFEngine& engine_;
    int paints_ = 0;
    bool rendered_ = true;
};

TEST_F(VyPDFEngineWindowTest, TheWindowShowsThePageAsAnOffScreenPaintDoes)
{
    namespace fs = std::filesystem;
    TestPdfWriter writer;
    std::string contents = "BT /F1 14 Tf 16 TL 20 180 Td\n";
    for (int line = 0; line < 8; ++line)
        contents += "(Preview line " + std::to_string(line) + ": quick brown fox.) Tj T*\n";
    contents += "ET\n";
    contents += FillRectangle(1, 0, 0, 40, 20, 120, 40) + FillRectangle(0.2, 0.6, 0.3, 180, 30, 90, 50);
    writer.AddPage(300, 200, contents);
    writer.Save((home_.Path() / "page.pdf").string());

    VyPDFEngine engine;
    engine.SetFolder(Utf8ToUtf16(home_.Path().string()));
    ASSERT_TRUE(engine.Open(L"page.pdf", false));
    engine.SetZoom(1.5, 1.5);

    PageComponent page(engine);
    page.setSize(480, 330);
    page.addToDesktop(0);
    page.setVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return page.isShowing() && page.Paints() > 0; }, 5000));
    PumpMessages(100);
    ASSERT_TRUE(page.Rendered());

    // The window as the X server holds it, taken by the X tools (no shell input but our own path).
    const fs::path folder = fs::path(ZEL_BINARY_DIR) / "screenshots";
    fs::create_directories(folder);
    const fs::path file = folder / "VyPDFEngineWindowTest.window.png";
    fs::remove(file);
    const auto window = reinterpret_cast<std::uintptr_t>(page.getPeer()->getNativeHandle());
    CommandOutput("xwd -silent -id " + std::to_string(window) + " | gm convert xwd:- png:'" + file.string() + "'");
    juce::FileInputStream stream(juce::File(juce::String::fromUTF8(file.c_str())));
    const juce::Image shown = juce::PNGImageFormat().decodeImage(stream);
    ASSERT_TRUE(shown.isValid()) << file;
    ASSERT_EQ(shown.getWidth(), page.getWidth());
    ASSERT_EQ(shown.getHeight(), page.getHeight());

    const juce::Image offScreen = page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f);
    int differing = 0;
    juce::Point<int> first;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            if (shown.getPixelAt(x, y).getARGB() != offScreen.getPixelAt(x, y).getARGB() && differing++ == 0)
                first = {x, y};
    EXPECT_EQ(differing, 0) << "first at " << first.x << "," << first.y;
    // The page is there: white paper at its corner, the red rectangle, the background beside it.
    EXPECT_EQ(shown.getPixelAt(10 + 3, 12 + 3).getARGB(), juce::Colours::white.getARGB());
    EXPECT_EQ(shown.getPixelAt(10 + 100 * 3 / 2, 12 + (200 - 40) * 3 / 2).getARGB(), 0xffff0000u);
    EXPECT_EQ(shown.getPixelAt(470, 320).getARGB(), juce::Colours::darkblue.getARGB());
    page.removeFromDesktop();
}

} // namespace
