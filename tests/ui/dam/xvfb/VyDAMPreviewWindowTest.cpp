// The asset panel's preview picture in a real window: an image fitted and centred, and the
// no-picture placeholder.

#include "ui/browser/VyImagePreviewComponent.h"

#include "TestTemporaryHome.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Top-level window whose preview fills it, so that window and preview coordinates are the same.
class DAMPreviewWindow final : public juce::Component
{
public:
    explicit DAMPreviewWindow(const juce::Image& image) : preview(image)
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(preview);
    }
    // The look and feel is detached here because the member is destroyed before the Component
    // base.
    ~DAMPreviewWindow() override { setLookAndFeel(nullptr); }

    void resized() override { preview.setBounds(getLocalBounds()); }

    // Declared before preview so that it is destroyed after it.
    ZelLookAndFeel lookAndFeel_{true};
    VyImagePreviewComponent preview;
};

juce::Image ShowAndSnapshot(const juce::Image& image, const char* suffix)
{
    DAMPreviewWindow window(image);
    // The size is read before setBounds, because resized() then overwrites it: 300 x 300 is the
    // preview's own initial size.
    EXPECT_EQ(window.preview.getWidth(), 300);
    EXPECT_EQ(window.preview.getHeight(), 300);
    window.setBounds(100, 100, 300, 300);
    window.addToDesktop(0);
    window.setVisible(true);
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window, suffix), 300, 300);
    // At scale 1.0 one image pixel is one component pixel, so the caller can probe by window
    // coordinates.
    juce::Image shot = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    window.removeFromDesktop();
    return shot;
}

TEST(VyDAMPreviewWindowTest, AnImageIsFittedAndCentredAndNoImageShowsThePlaceholder)
{
    TestTemporaryHome home;
    home.UseAsHome();
    juce::Image wide(juce::Image::RGB, 200, 100, true);
    wide.clear(wide.getBounds(), juce::Colours::red);
    const juce::Image withImage = ShowAndSnapshot(wide, "image");
    // 200 x 100 scaled up to 300 x 150, centred: rows 75..224.
    EXPECT_EQ(withImage.getPixelAt(150, 150).getRed(), 255);
    // Row 80 lies just inside the image's top edge at 75, and column 5 close to its left edge.
    EXPECT_EQ(withImage.getPixelAt(5, 80).getRed(), 255) << "full width";
    EXPECT_NE(withImage.getPixelAt(150, 30), juce::Colours::red) << "above the image: background";

    // A default-constructed juce::Image is null, which selects the placeholder.
    const juce::Image placeholder = ShowAndSnapshot(juce::Image(), "placeholder");
    // The icon in colour 7 fills the width less the 10-pixel margin; the margin is background.
    EXPECT_GT(placeholder.getPixelAt(20, 60).getBrightness(), placeholder.getPixelAt(5, 60).getBrightness() + 0.3f);
    // Columns 5 and 295 lie in the left and right margins, so both show the same background.
    EXPECT_EQ(placeholder.getPixelAt(5, 60), placeholder.getPixelAt(295, 60));
}

} // namespace
