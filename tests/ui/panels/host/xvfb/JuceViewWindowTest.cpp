// Palettes with real windows (run under xvfb-run): the toy palette attached under its palette's
// attach window, sized with the interface scale, re-parented, deleted with its window, dragging
// through the palette, and screenshots of the palette in each colour scheme and of a paginator.

#include "../PanelHostTestPlugIn.h"
#include "../../../toolkit/xvfb/UiWindowFixture.h"

#include "FakeLoginData.h"
#include "host/dragdrop/DragSources.h"
#include "host/journal/Journal.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/host/UpdateColourSchemeFromHost.h"
#include "ui/toolkit/ZelPaginatorComponent.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdlib>

namespace panelhosttest
{
namespace
{

// Lets the toolkit's message loop run, which sends what it asked of the X server on its own
// connection.
void SyncToolkit()
{
    PumpMessages(20);
}

class PaletteWindows : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // Leaves before the base set-up and before a host exists; host_ staying null tells
        // TearDown so.
        if (!display || !*display)
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        UiWindowFixture::SetUp();
        // Created here and not with the fixture, so that a run without a display makes no host.
        host_ = std::make_unique<hs::TestHost>();
        ASSERT_TRUE(host_->LoadPlugIn(plugin_.Get()));
        (*host_)->GetMainLoop().SetInteractive(true);
    }

    void TearDown() override
    {
        // A skipped test has no host and did not run the base set-up, so the base clean-up is left
        // out too.
        if (host_)
        {
            // Palettes close while the host still exists, which lets their views delete the
            // components before the toolkit's own clean-up.
            Palettes().CloseAll();
            host_.reset();
            UiWindowFixture::TearDown();
        }
        // The scale factor belongs to the process-wide Desktop, and a palette may have changed it;
        // the next test must start from 1.
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }

    hs::HostUI& UI() { return (*host_)->GetUI(); }
    hs::PaletteManager& Palettes() { return UI().GetPalettes(); }
    hs::Journal& Journal() { return host_->GetJournal(); }

    ToyJuceView* ToyView(hs::int32 panel) { return FindToyView(Palettes(), panel); }

    // The palette's attach window: its first child window's next sibling.
    hs::uint64 AttachWindow(hs::int32 panel)
    {
        return hs::NativeNextSibling(hs::NativeFirstChild(Palettes().GetNativeWindow(panel)));
    }

    static hs::uint64 NativeParentOf(juce::Component& component)
    {
        // The parent is asked for on the host's connection, so the toolkit must first have sent
        // its pending window requests on its own.
        SyncToolkit();
        auto* peer = component.getPeer();
        // A component that is not on the desktop has no peer and gives 0.
        return peer ? hs::NativeParent(reinterpret_cast<hs::uint64>(peer->getNativeHandle())) : 0;
    }

    // Declared before host_, so the plug-in outlives the host that loaded it.
    PanelHostTestPlugIn plugin_;
    std::unique_ptr<hs::TestHost> host_;
};

TEST_F(PaletteWindows, ToyPaletteAttachesUnderTheAttachWindowAndFollowsTheScale)
{
    // Set before opening, so the first attach already has to use the scale, which the check below
    // expects to be 1.25.
    UI().SetInterfaceScaling(1);
    const hs::int32 panel = Palettes().Open("Toy Toolkit Palette");
    ASSERT_NE(Palettes().GetNativeWindow(panel), 0u);
    JuceIDPanel* component = ToyView(panel)->GetHostedComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->isOnDesktop());
    EXPECT_TRUE(component->isVisible());
    EXPECT_FLOAT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.25f);
    // Being on the desktop is not enough: the toolkit's window must sit inside the palette's
    // attach window and not at the top level.
    EXPECT_EQ(NativeParentOf(*component), AttachWindow(panel));
    // 200 x 100 at scale 1.25.
    EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(0, 0, 160, 80));

    // The component's bounds are in scaled units: 301 / 1.25 is 240.8 and is cut to 240, and 200 /
    // 1.25 is 160. The component is resized, not made anew.
    ASSERT_TRUE(Palettes().Resize(panel, 301, 200));
    EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(0, 0, 240, 160));
    EXPECT_EQ(ToyView(panel)->GetHostedComponent(), component);

    // The drag source was handed the component.
    Settings().drags = true;
    // Without a window the same drag was refused until a test set the source by hand; here
    // attaching has already done that.
    Journal().Clear();
    EXPECT_TRUE(hs::StartDrag(panel, {5, 5}));
    EXPECT_THAT(Journal().Texts("drag"), ::testing::Contains("content added"));
}

// Setting the parent alone is not what moves the window: WindowChanged is called after it, and the
// view then puts its existing component under the new attach window.
TEST_F(PaletteWindows, ReattachUnderAnotherParentMovesTheSameComponent)
{
    const hs::int32 panel = Palettes().Open("Toy Toolkit Palette");
    const hs::int32 other = Palettes().Open("Empty Toolkit Palette");
    ToyJuceView* view = ToyView(panel);
    JuceIDPanel* component = view->GetHostedComponent();
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(NativeParentOf(*component), AttachWindow(panel));

    // Kept so the view can be put back under its own palette before the test ends.
    hs::IPMUnknown* home = view->GetParent();
    view->SetParent(Palettes().GetRoot(other));
    view->WindowChanged();
    EXPECT_EQ(view->GetHostedComponent(), component);
    EXPECT_EQ(NativeParentOf(*component), AttachWindow(other));
    // A view that made a second component for the new parent would raise this to 2.
    EXPECT_EQ(ToyPalette::Live(), 1);
    // The same parent again: nothing changes.
    view->WindowChanged();
    EXPECT_EQ(NativeParentOf(*component), AttachWindow(other));

    view->SetParent(home);
    view->WindowChanged();
    EXPECT_EQ(NativeParentOf(*component), AttachWindow(panel));
}

// Counts the palettes and the desktop's components separately: closing must both delete the
// palette and leave no toolkit window behind.
TEST_F(PaletteWindows, WindowGoingAwayDeletesTheComponentAndAReopenMakesANewOne)
{
    hs::int32 panel = Palettes().Open("Toy Toolkit Palette");
    ASSERT_NE(ToyView(panel)->GetHostedComponent(), nullptr);
    EXPECT_EQ(ToyPalette::Live(), 1);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 1);
    Palettes().Close(panel);
    EXPECT_EQ(ToyPalette::Live(), 0);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);

    // The view is looked up again, because the one from the first opening went with its palette.
    panel = Palettes().Open("Toy Toolkit Palette");
    JuceIDPanel* component = ToyView(panel)->GetHostedComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->isOnDesktop());
    EXPECT_EQ(ToyPalette::Live(), 1);
}

// A view without a component (a palette that needs the server, without a session) leaves no blank
// window: the window shows the look and feel's background and a line in its text colour, and
// closing the palette takes that away again.
TEST_F(PaletteWindows, PaletteWithoutAComponentShowsTheBackgroundAndSaysWhy)
{
    // Set before opening, so the view gets no component when its window appears.
    Settings().createNull = true;
    const hs::int32 panel = Palettes().Open("Toy Toolkit Palette");
    ASSERT_NE(Palettes().GetNativeWindow(panel), 0u);
    ASSERT_TRUE(Palettes().Resize(panel, 240, 160));
    EXPECT_EQ(ToyView(panel)->GetHostedComponent(), nullptr);
    // The view hosts no component, yet one is on the desktop: the window that fills the empty
    // place.
    ASSERT_EQ(juce::Desktop::getInstance().getNumComponents(), 1);
    juce::Component* empty = juce::Desktop::getInstance().getComponent(0);
    EXPECT_EQ(NativeParentOf(*empty), AttachWindow(panel));
    // The interface scale is not set here, so the units equal the palette's 240 x 160.
    EXPECT_EQ(empty->getBounds(), juce::Rectangle<int>(0, 0, 240, 160));

    const auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    // The alpha byte is cut off because the captured pixels are compared as plain RGB numbers.
    const hs::uint32 background = lookAndFeel.findColour(ZelLookAndFeel::WindowBackgroundColourId).getARGB() & 0xFFFFFFu;
    const hs::uint32 text = lookAndFeel.findColour(ZelLookAndFeel::DefaultTextColourId).getARGB() & 0xFFFFFFu;
    hs::NativeWindows& natives = UI().GetNativeWindows();
    std::vector<hs::uint32> pixels;
    hs::int32 width = 0, height = 0;
    bool painted = false;
    // Painting happens some time after the window appears, so the capture is repeated while
    // messages are pumped, until the colours show or the limit is reached.
    ASSERT_TRUE(PumpUntil(
        [&] {
            natives.Sync();
            // A capture that fails or is still empty counts as not painted yet and is tried again.
            if (!natives.Capture(AttachWindow(panel), pixels, width, height) || pixels.empty())
                return false;
            // Background at the corner, and the line's text somewhere in the middle band.
            bool textShown = false;
            // Searches the middle third, rows 53 to 105 of 160, and stops at the first match. The
            // match is exact, so one pixel in the full text colour is enough while the blended
            // edges of the letters do not count.
            for (hs::int32 y = height / 3; y < 2 * height / 3 && !textShown; ++y)
                for (hs::int32 x = 0; x < width && !textShown; ++x)
                    textShown = pixels[static_cast<std::size_t>(y * width + x)] == text;
            painted = pixels[0] == background && textShown;
            return painted;
        },
        10000));
    EXPECT_TRUE(painted);
    CheckScreenshotFile(SaveComponentSnapshot(*empty, ".NoComponent"), 240, 160);

    Palettes().Close(panel);
    // The replacement window must go with the palette, although the view did not report it as its
    // component.
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);
}

TEST_F(PaletteWindows, ScreenshotOfTheToyPalettePerColourScheme)
{
    const hs::int32 panel = Palettes().Open("Toy Toolkit Palette");
    ASSERT_TRUE(Palettes().Resize(panel, 240, 160));
    JuceIDPanel* component = ToyView(panel)->GetHostedComponent();
    ASSERT_NE(component, nullptr);
    // Ordered so that entry scheme - 1 selects that scheme: 0xF0F0F0 lies above the first
    // threshold and 0x323232 below the last.
    const std::array<std::uint32_t, 4> hostColours{0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232};
    for (int scheme = 1; scheme <= 4; ++scheme)
    {
        const std::uint32_t rgb = hostColours[scheme - 1];
        // Multiplying by 257 repeats the byte in both halves of the 16-bit component, 0xF0
        // becoming 0xF0F0.
        UI().SetInterfaceColor(3, static_cast<hs::uint16>((rgb >> 16) * 257), static_cast<hs::uint16>(((rgb >> 8) & 0xFF) * 257),
                               static_cast<hs::uint16>((rgb & 0xFF) * 257));
        // The colour differs from the one of the pass before, so the follower installs the next
        // scheme.
        UpdateColourSchemeFromHost();
        ASSERT_EQ(SelectHostColourScheme(rgb), scheme);
        const auto file = SaveComponentSnapshot(*component, ".Scheme" + juce::String(scheme));
        CheckScreenshotFile(file, component->getWidth(), component->getHeight());
        const juce::Image image = RenderComponent(*component);
        // This point shows bare background: the title ends 4 pixels from the right edge and at row
        // 24, and the accent bar takes just the lowest 8 rows.
        EXPECT_EQ(image.getPixelAt(component->getWidth() - 3, 30).getARGB(),
                  GetHostColourScheme(scheme).getUIColour(juce::LookAndFeel_V4::ColourScheme::windowBackground).getARGB());
    }
}

TEST_F(PaletteWindows, ScreenshotOfAPaginatorOnItsSecondOfFourPages)
{
    FakeLoginData* login = InstallWorkspaceFake<FakeLoginData>();
    ASSERT_NE(login, nullptr);
    // With 10 entries a page, a total of 40 makes four pages and index 15 falls on the second,
    // hence the text 2/4.
    login->SetQueryPageSize(10);
    ZelLoginData::GetInstance().Attach();
    {
        // The inner block destroys the paginator before the login data is detached below.
        ZelPaginatorComponent paginator;
        paginator.SetTotal(40);
        paginator.SetFirstIndex(15);
        paginator.setSize(300, 20);
        juce::Label* indicator = nullptr;
        // The paginator's label is found by its component name, so renaming it there breaks this
        // lookup.
        for (auto* child : paginator.getChildren())
            if (child->getName() == "lbPageIndicator")
                indicator = dynamic_cast<juce::Label*>(child);
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getText(), "2/4");
        // Lets the panel behind the paginator be painted through it, as the picture is taken of
        // that panel.
        paginator.setOpaque(false);
        JuceIDPanel background;
        background.setSize(300, 20);
        background.addAndMakeVisible(paginator);
        // Style 0 asks for a plain window without a title bar or other decoration.
        background.addToDesktop(0);
        background.setVisible(true);
        SyncToolkit();
        CheckScreenshotFile(SaveComponentSnapshot(background), 300, 20);
        // Takes the window away before the two components are destroyed.
        background.removeFromDesktop();
    }
    ZelLoginData::GetInstance().Detach();
}

} // namespace
} // namespace panelhosttest
