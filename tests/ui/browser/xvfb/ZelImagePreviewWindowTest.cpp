// The preview pane in a real window: the pop-up menu, Alt-drag panning, the zoom keys, screenshots.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

#include "session/ServerCallTestSupport.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

namespace preview_window_test {

// Returns the bytes of a PNG: orange, with a dark blue block from (100, 100) to (300, 250). The
// block makes shifts and scaling visible in the screenshots and leaves the corners orange for the
// pixel check.
std::string OrangePng(int width, int height)
{
    // The last argument leaves the new image's pixels unset, so the whole area is filled before
    // the block is drawn.
    juce::Image image(juce::Image::RGB, width, height, false);
    image.clear(image.getBounds(), juce::Colours::orange);
    image.clear({100, 100, 200, 150}, juce::Colours::darkblue);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

// Makes an event whose press was at (0, 0), whatever its own position. A position other than the
// origin is also flagged as dragged, so an event at (-50, -40) is a drag by exactly that distance.
juce::MouseEvent MouseAt(juce::Component& component, juce::ModifierKeys mods, juce::Point<float> position)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, {}, now, 1, position != juce::Point<float>());
}

// A pane in its own window, showing a page's picture from the simulated server.
class PreviewWindowTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        const std::string png = OrangePng(720, 520);
        // The answer is set before the pane gets an item, so it is ready when ShowPicture asks for
        // the picture. The text after the file name's colon is the byte count of the PNG.
        server_.SetAnswer(213, SimAnswer::Data({SimValue::File("Preview", "tmp.png:" + std::to_string(png.size()), png,
                                                               L"tmp.png"),
                                                SimValue::String(L"page.png")}));
        // The bar takes 25 of the 325 pixels, which leaves 400 x 300 for the picture.
        pane_.setSize(400, 325);
        pane_.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        pane_.setVisible(true);
        PumpUntil([this] { return pane_.isShowing(); }, 3000);
    }

    void TearDown() override
    {
        // The pane's window goes before the base class takes down what the pane loads from.
        pane_.removeFromDesktop();
        ServerCallTest::TearDown();
    }

    void ShowPicture()
    {
        const auto row = SimServerRow::ServerObject(5, 8).ToArray();
        // Adopt takes over the reference that comes with the new item, so it is given back when
        // this helper returns.
        ZelItemRef page = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
        pane_.SetItem(page.Get(), false);
        pane_.LoadPending();
        // The picture arrives while messages are pumped. That loading has ended does not prove
        // that a picture came, so the next line checks it separately.
        ASSERT_TRUE(PumpUntil([this] { return !pane_.GetImageView().IsLoading(); }, 10000));
        ASSERT_TRUE(pane_.GetImageView().GetPicture().isValid());
    }

    // A key typed into the window, delivered to the focused pane by the peer.
    bool Type(juce::juce_wchar character)
    {
        // The peer hands a key to whichever component has the focus, so the pane must have it
        // first. The result tells whether the key was used.
        pane_.grabKeyboardFocus();
        PumpMessages(20);
        return pane_.getPeer()->handleKeyPress(juce::KeyPress(character, juce::ModifierKeys(), character));
    }

    ZelImagePreviewComponent pane_{"preview"};
};

TEST_F(PreviewWindowTest, TheMenuAnsweredTopAfterNoneShowsTheBarAgain)
{
    ScriptedModalService modal;
    juce::Component& view = pane_.GetImageView();
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    // Each answer is set before the click that needs it, and the bar is checked straight after,
    // without pumping: the menu is answered inside mouseDown.
    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "None"); });
    view.mouseDown(MouseAt(view, right, {}));
    EXPECT_FALSE(pane_.GetBar().isVisible());
    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "Top"); });
    // This click goes to the pane, the first one went to the image view: the menu has to open from
    // both.
    pane_.mouseDown(MouseAt(pane_, right, {}));
    EXPECT_TRUE(pane_.GetBar().isVisible());
    EXPECT_EQ(pane_.GetBar().getBounds(), juce::Rectangle<int>(0, 0, 400, 25));
}

TEST_F(PreviewWindowTest, ZoomKeysActOnlyWhileSomethingIsShown)
{
    // No item has been set yet, so the key must be left unused and the zoom must not move.
    EXPECT_FALSE(Type('+'));
    EXPECT_EQ(pane_.GetZoom(), 1.0f);
    ShowPicture();
    EXPECT_TRUE(Type('+'));
    EXPECT_FLOAT_EQ(pane_.GetZoom(), 1.1f);
    // Each key moves the zoom by 0.1: from 1.1 to 1.0, then to 0.9. The float comparison allows
    // for the rounding that these steps add up.
    EXPECT_TRUE(Type('-'));
    EXPECT_TRUE(Type('-'));
    EXPECT_FLOAT_EQ(pane_.GetZoom(), 0.9f);
}

TEST_F(PreviewWindowTest, AltDragMovesBothScrollOffsets)
{
    ShowPicture();
    PumpMessages(50);
    juce::Component& view = pane_.GetImageView();
    const juce::ModifierKeys alt(juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    view.mouseDown(MouseAt(view, alt, {}));
    // Dragging left and up raises the offsets: (-50, -40) becomes (50, 40). At zoom 1 the 720 x
    // 520 picture is larger than the view, so there is room to scroll that far.
    view.mouseDrag(MouseAt(view, alt, {-50.0f, -40.0f}));
    view.mouseUp(MouseAt(view, alt, {-50.0f, -40.0f}));
    // The offsets change only once messages run. The result is not tested here, because the
    // comparison below fails anyway if they stay at zero.
    PumpUntil([&] { return pane_.GetImageView().GetScrollOffsets() != juce::Point<double>(); }, 2000);
    EXPECT_EQ(pane_.GetImageView().GetScrollOffsets(), juce::Point<double>(50.0, 40.0));

    // A drag without Alt does not pan.
    view.mouseDown(MouseAt(view, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), {}));
    // If this drag panned, the offsets would become (80, 70).
    view.mouseDrag(MouseAt(view, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), {-30.0f, -30.0f}));
    PumpMessages(50);
    EXPECT_EQ(pane_.GetImageView().GetScrollOffsets(), juce::Point<double>(50.0, 40.0));
}

TEST_F(PreviewWindowTest, ScreenshotsAtZoomOneAndInFitMode)
{
    ShowPicture();
    PumpMessages(50);
    const auto atOne = SaveComponentSnapshot(pane_, "Zoom1");
    pane_.ZoomToFit();
    // With a margin of 40 on each side the picture needs 800 x 600, and the view has 400 x 300, so
    // both directions give 0.5.
    EXPECT_FLOAT_EQ(pane_.GetZoom(), 0.5f);
    PumpMessages(50);
    const auto fit = SaveComponentSnapshot(pane_, "Fit");
    EXPECT_TRUE(std::filesystem::exists(atOne));
    EXPECT_TRUE(std::filesystem::exists(fit));
    // In fit mode the whole picture is in view: it starts at the margin of 20 (0.5 x 40) and ends at (20 + 360, 25 + 20 + 260).
    const juce::Image image = RenderComponent(pane_);
    // Five pixels inside the bottom right corner of the scaled picture, well away from the blue
    // block. A larger zoom or a wrong offset would tend to move the corner off this point.
    EXPECT_EQ(image.getPixelAt(20 + 355, 25 + 20 + 255).getARGB(), juce::Colours::orange.getARGB());
}

} // namespace preview_window_test
