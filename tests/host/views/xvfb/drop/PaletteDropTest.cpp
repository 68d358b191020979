// A drag from a toolkit palette onto a layout view, through the X server (run under xvfb-run): the
// palette's component gets the pointer, its host drag source reports the gesture, the view outlines
// the frame that would take the drag while it passes and the release drops it there: the drop
// target helper places a picture into the empty frame with its link. Drops where nothing takes them
// change nothing.

#include "ui/panels/host/PanelHostTestPlugIn.h"
#include "ui/toolkit/xvfb/UiWindowFixture.h"

#include "host/base/IDFile.h"
#include "host/database/IDataBase.h"
#include "host/dragdrop/DragDropTargetHelperProvider.h"
#include "host/dragdrop/DropIDs.h"
#include "host/dragdrop/DropTargets.h"
#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/export/detail/RenderOutput.h"
#include "host/dragdrop/CDragDropTargetFlavorHelper.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/links/detail/LinkModel.h"
#include "host/native/NativeScreenshot.h"
#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/panels/PaletteManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/runner/MainLoop.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/views/HostUI.h"
#include "host/views/LayoutViewWindow.h"
#include "testing/ui/UiTestPump.h"

#include <gmock/gmock.h>

// After the test framework, whose names the X headers would shadow.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

namespace fs = std::filesystem;
using panelhosttest::kToyFlavor;

// The class ID names the boss in PlacerPlugIn's resources and again in its service provider list;
// the implementation ID ties ToyPlacer to that boss's flavour helper interface. A change to either
// has to reach both of its uses.
constexpr hs::ClassID kPlacerClass{0x7F001281};
constexpr hs::ImplementationID kPlacerImpl{0x7F001291};

// What the placer does with a drop on a frame: set by the test.
std::function<bool(hs::UID frame)> gPlace;

// Takes the toy palette's flavour on empty graphic frames and places the test's picture there.
class ToyPlacer final : public hs::CDragDropTargetFlavorHelper
{
public:
    explicit ToyPlacer(hs::IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    // Decides from the drag first and the target second. A null drag or a foreign flavour is
    // refused before the target is queried, and a target without frame data leaves the pointer
    // null, which is refused as well.
    hs::DragTargetResponse AcceptsDrag(hs::IPMUnknown* target, hs::IDragDropController* drag) override
    {
        if (drag == nullptr || !drag->HasFlavor(kToyFlavor))
            return hs::DragTargetResponse::WontAccept();
        const hs::InterfacePtr<hs::IGraphicFrameData> frame(target, hs::IID_IGRAPHICFRAMEDATA);
        // The content check makes a filled frame refuse, so a second drop cannot land on a picture
        // already placed.
        if (!frame || !frame->IsGraphicFrame() || frame->GetContentUID() != hs::kInvalidUID)
            return hs::DragTargetResponse::WontAccept();
        return hs::DragTargetResponse::Accept(kToyFlavor);
    }

    // Pulls the flavour's data in first, then reads it back through the target handler and
    // compares it with the palette's item text. Only then does it call gPlace, whose result
    // becomes the drop's result. An empty gPlace counts as failure, since calling an empty
    // std::function would throw.
    hs::ErrorCode PerformDrop(hs::IPMUnknown* target, hs::IDragDropController* controller, hs::int32 action) override
    {
        if (action != hs::kDropAction || controller->InternalizeDragData(kToyFlavor) != hs::kSuccess)
            return hs::kFailure;
        const hs::InterfacePtr<hs::IDataExchangeHandler> handler(controller->QueryTargetHandler());
        if (!handler || handler->GetContent() != "toy palette item" || !gPlace)
            return hs::kFailure;
        return gPlace(hs::GetUID(target)) ? hs::kSuccess : hs::kFailure;
    }
};

HS_REGISTER_IMPLEMENTATION(ToyPlacer, kPlacerImpl);

// Bundles the placer's resource table with the plug-in object that points at it. Because plugin_
// is given the address of resources_, the object has to outlive the host that loaded it.
class PlacerPlugIn
{
public:
    PlacerPlugIn() : plugin_(&resources_)
    {
        resources_.id = hs::PluginID(0x7F001280);
        resources_.name = "toy-placer";
        resources_.bosses = {{kPlacerClass,
                              {{hs::IID_IK2SERVICEPROVIDER, hs::kDragDropTargetHelperProviderImpl},
                               {hs::IID_IDRAGDROPTARGETFLAVORHELPER, kPlacerImpl}}}};
        resources_.serviceProviders = {{kPlacerClass}};
    }
    hs::IPlugIn* Get() { return &plugin_; }

private:
    // Declared before plugin_ so that it is constructed first and destroyed last, as plugin_ takes
    // its address.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_;
};

class PaletteDropTest : public UiWindowFixture
{
protected:
    // Builds the scene in dependency order: toolkit fixture, host, plug-ins, document, view,
    // palette. The skip returns before the base SetUp and before host_ exists, which TearDown uses
    // to tell how far the setup got.
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        UiWindowFixture::SetUp();
        host_ = std::make_unique<hs::TestHost>();
        ASSERT_TRUE(host_->LoadPlugIn(palettePlugIn_.Get()));
        ASSERT_TRUE(host_->LoadPlugIn(placerPlugIn_.Get()));
        (*host_)->GetMainLoop().SetInteractive(true);
        ASSERT_TRUE(Natives().Available());
        panelhosttest::Settings().drags = true;

        // An empty graphic frame, a text frame and a picture file to place.
        builder_ = std::make_unique<hs::DocBuilder>();
        const hs::UID spread = builder_->GetSpreads().at(0);
        // The frame measures 200 by 160 units, the same numbers as the picture's pixel size below.
        empty_ = builder_->AddFrame(spread, {100, 100, 300, 260}, 1);
        text_ = hs::TextBuilder(*builder_).AddTextFrame(spread, {100, 320, 500, 420},
                                                         hs::TextBuilder(*builder_).AddStory("Headline"));
        picture_ = home_.Path() / "picture.png";
        hs::exporting::RgbPixels pixels;
        pixels.width = 200;
        pixels.height = 160;
        // Three bytes per pixel with no padding: 200 * 3 = 600, which the loop matches by
        // appending row after row.
        pixels.rowBytes = 600;
        // A gradient whose values stay within a byte: red runs from 40 to 239, blue from 220 down
        // to 61. At the middle, x = 100 and y = 80, this gives (140, 60, 140), which is neither
        // white nor the outline's green, so the test can recognise the picture on screen.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.bytes.insert(pixels.bytes.end(), {hs::uchar(40 + x), hs::uchar(60), hs::uchar(220 - y)});
        std::vector<hs::uchar> png;
        std::string error;
        ASSERT_TRUE(hs::exporting::EncodePng(pixels, png, error)) << error;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any drop can place it.
        std::ofstream(picture_, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // Captures the fixture and runs only when a drop reaches PerformDrop, so TearDown has to
        // clear it before builder_ goes.
        gPlace = [this](hs::UID frame) { return builder_->AddPlacedFile(frame, hs::IDFile(picture_)) != hs::kInvalidUID; };

        // The view on the left, the palette right of it.
        view_ = hs::LayoutViewWindow::Open(builder_->GetDocument(), 0, hs::PMRect{0, 0, 800, 600});
        ASSERT_TRUE(view_);
        panel_ = Palettes().Open("Toy Toolkit Palette");
        ASSERT_NE(Palettes().GetNativeWindow(panel_), 0u);
        // At x = 900 the palette starts beyond the view's 800 units of width, so neither window
        // covers the other and the pointer meets the intended one.
        Natives().MoveResize(Palettes().GetNativeWindow(panel_), 900, 100, 240, 160);
        ASSERT_TRUE(Palettes().Resize(panel_, 240, 160));
        // Windows appear asynchronously under X, and pointer input sent before they are mapped
        // would miss them. The coordinates are discarded; only the success of the query counts.
        ASSERT_TRUE(WaitUntil([&] {
            int32_t x = 0, y = 0;
            JuceIDPanel* component = panelhosttest::FindToyView(Palettes(), panel_)->GetHostedComponent();
            return Natives().IsMapped(view_->GetWindow()) && component != nullptr && component->isShowing() &&
                   Natives().ScreenPosition(view_->GetWindow(), x, y);
        }));
        // Drops whatever the setup logged, so the tests match only lines caused by their own
        // gestures.
        host_->GetJournal().Clear();
    }

    // Also runs after a skip or a failed assertion in SetUp, hence the check on host_. The
    // callback goes first because it holds this fixture; the view goes before the builder whose
    // document it shows, and the host follows its windows and document.
    void TearDown() override
    {
        gPlace = nullptr;
        if (host_)
        {
            view_.reset();
            Palettes().CloseAll();
            builder_.reset();
            host_.reset();
            UiWindowFixture::TearDown();
        }
        // The JUCE desktop is one object for the whole process, so a changed scale would carry
        // over into later tests.
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }

    hs::NativeWindows& Natives() { return (*host_)->GetUI().GetNativeWindows(); }
    hs::PaletteManager& Palettes() { return (*host_)->GetUI().GetPalettes(); }
    Display* X() { return static_cast<Display*>(Natives().GetDisplay()); }
    hs::IDataBase* Db() { return builder_->GetDataBase(); }

    // Runs the toolkit's messages and the host windows' events until the condition holds.
    bool WaitUntil(const std::function<bool()>& condition)
    {
        // A steady clock keeps the 20 second limit independent of changes to the system time. Each
        // round pumps before testing, so the condition sees freshly handled events.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end)
        {
            Pump();
            if (condition())
                return true;
        }
        return false;
    }
    // Serves both sides in every round: the palette lives on the toolkit's messages, the view on
    // the host windows' events, and a drag between them needs both to advance.
    void Pump()
    {
        Natives().Sync();
        PumpMessages(5);
        Natives().DispatchEvents();
    }

    // Screen points: a point of the palette's window, the window point of a spread point.
    hs::PMPoint InPalette(int x, int y)
    {
        // The position is read anew on each call. With the window at (900, 100), the palette point
        // (60, 60) becomes (960, 160) on the screen.
        int32_t left = 0, top = 0;
        Natives().ScreenPosition(Palettes().GetNativeWindow(panel_), left, top);
        return {hs::PMReal(left + x), hs::PMReal(top + y)};
    }
    hs::PMPoint OnScreen(const hs::PMPoint& spread)
    {
        int32_t left = 0, top = 0;
        Natives().ScreenPosition(view_->GetWindow(), left, top);
        const hs::PMPoint window = view_->SpreadToWindow(spread);
        return {left + window.x, top + window.y};
    }
    hs::PMPoint CentreOf(hs::UID item) { return OnScreen(hs::layout::BoundsInSpread(Db(), item).GetCenter()); }

    void MoveTo(const hs::PMPoint& screen)
    {
        // Screen -1 means the one the pointer is on, and CurrentTime, being zero, asks for no
        // delay. Xlib buffers requests, so without the flush the motion could stay unsent while
        // the pump waits for its effects.
        XTestFakeMotionEvent(X(), -1, int(std::lround(double(screen.x))), int(std::lround(double(screen.y))), CurrentTime);
        XFlush(X());
        Pump();
    }
    // Acts wherever the pointer is at the moment, so a MoveTo has to come first.
    void Button(bool down)
    {
        XTestFakeButtonEvent(X(), 1, down ? True : False, CurrentTime);
        XFlush(X());
        Pump();
    }
    // Presses in the palette and moves in steps to the screen point, without releasing.
    void DragFromPaletteTo(const hs::PMPoint& to)
    {
        const hs::PMPoint from = InPalette(60, 60);
        MoveTo(from);
        Button(true);
        // Intermediate positions make this a moving gesture and not a single jump. For a
        // horizontal distance of -600 the first step moves by -50, and the twelfth lands exactly
        // on the target. The button is still down on return, so the caller must release it.
        for (int step = 1; step <= 12; ++step)
            MoveTo({from.x + (to.x - from.x) * step / 12, from.y + (to.y - from.y) * step / 12});
    }

    std::vector<std::string> Journal(const char* kind) { return host_->GetJournal().Texts(kind); }
    bool Journaled(const char* kind, const std::string& text)
    {
        // Matches whole lines; a caller that knows only part of a line has to search the texts
        // itself.
        const std::vector<std::string> lines = Journal(kind);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    hs::uint32 ViewPixel(const hs::PMPoint& screen)
    {
        int32_t left = 0, top = 0;
        Natives().ScreenPosition(view_->GetWindow(), left, top);
        // Starting from 0 means a read that stores nothing yields black, which passes neither the
        // green test nor the picture test.
        hs::uint32 pixel = 0;
        Natives().ReadPixel(view_->GetWindow(), int(screen.x) - left, int(screen.y) - top, pixel);
        return pixel;
    }
    bool HasContent(hs::UID frame)
    {
        const hs::InterfacePtr<hs::IGraphicFrameData> data(hs::UIDRef(Db(), frame), hs::IID_IGRAPHICFRAMEDATA);
        return data && data->GetContentUID() != hs::kInvalidUID;
    }
    fs::path Shots() const { return fs::path(ZEL_BINARY_DIR) / "screenshots"; }

    // Both plug-ins are declared before host_, so they are destroyed after it; the host was handed
    // pointers to them.
    panelhosttest::PanelHostTestPlugIn palettePlugIn_;
    PlacerPlugIn placerPlugIn_;
    std::unique_ptr<hs::TestHost> host_;
    std::unique_ptr<hs::DocBuilder> builder_;
    std::unique_ptr<hs::LayoutViewWindow> view_;
    hs::int32 panel_ = 0;
    hs::UID empty_ = hs::kInvalidUID, text_ = hs::kInvalidUID;
    fs::path picture_;
};

TEST_F(PaletteDropTest, ADragFromThePaletteOntoAnEmptyFramePlacesThePictureWithItsLink)
{
    const hs::PMPoint target = CentreOf(empty_);
    const hs::PMRect box = hs::layout::BoundsInSpread(Db(), empty_);
    // A point on the frame's left edge, 40 units below its top corner and far from the pointer,
    // which rests at the centre.
    const hs::PMPoint edge = OnScreen({box.left, box.top + 40});
    DragFromPaletteTo(target);
    ASSERT_TRUE(WaitUntil([&] { return Journaled("drag", "content added"); })) << ::testing::PrintToString(Journal("drag"));
    // While the drag is over it, the frame that would take it is outlined in green.
    ASSERT_TRUE(WaitUntil([&] { return ViewPixel(edge) == 0x20A040u; })) << std::hex << ViewPixel(edge);
    EXPECT_TRUE(hs::WriteWindowPng(Natives(), 0, Shots() / "layout-view-drop-over-frame.png"));
    // Hovering may only outline the frame; content must wait for the release.
    EXPECT_FALSE(HasContent(empty_));

    Button(false);
    ASSERT_TRUE(WaitUntil([&] { return HasContent(empty_); })) << ::testing::PrintToString(Journal("drop"));
    EXPECT_TRUE(Journaled("drop", "drop on " + hs::ToHex(empty_) + ": 0")) << ::testing::PrintToString(Journal("drop"));
    // The placed content links the picture's file, and the view shows it (no outline any more).
    const hs::UID content = hs::links::ContentOf(Db(), empty_);
    ASSERT_NE(content, hs::kInvalidUID);
    EXPECT_EQ(hs::links::LinkPath(Db(), hs::links::LinkOf(Db(), content)), picture_);
    ASSERT_TRUE(WaitUntil([&] {
        // White is excluded because its low byte would pass the second test. The outline's low
        // byte is exactly 0x40 and fails it, while the gradient's middle has 140, or 0x8C.
        const hs::uint32 pixel = ViewPixel(target);
        return pixel != 0xFFFFFFu && (pixel & 0xFF) > 0x40 && ViewPixel(edge) != 0x20A040u;
    })) << std::hex << ViewPixel(target);
    EXPECT_TRUE(hs::WriteWindowPng(Natives(), 0, Shots() / "layout-view-dropped.png"));
}

TEST_F(PaletteDropTest, DropsWhereNothingTakesThemChangeNothing)
{
    // Comparing the whole list later also catches a drop that adds, removes or reorders items
    // without touching the empty frame.
    const std::vector<hs::UID> before = hs::layout::TopLevelItems(Db(), builder_->GetSpreads().at(0));
    struct Case
    {
        const char* where;
        // A function, so the point is worked out from the window's position when its case runs.
        std::function<hs::PMPoint()> point;
        std::string journaled;
    };
    const std::vector<Case> cases = {
        {"a text frame", [&] { return CentreOf(text_); }, "no target accepts"},
        {"the pasteboard", [&] { return OnScreen({-40, 300}); }, "no target accepts"},
        {"the bare screen", [&] { return hs::PMPoint{1200, 900}; }, "no drop site there"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        // Two cases expect the same text, so a line left from the first would satisfy the second
        // at once.
        host_->GetJournal().Clear();
        DragFromPaletteTo(c.point());
        Button(false);
        ASSERT_TRUE(WaitUntil([&] {
            for (const std::string& line : Journal("drop"))
                if (line.find(c.journaled) != std::string::npos)
                    return true;
            return false;
        })) << ::testing::PrintToString(Journal("drop"));
        EXPECT_FALSE(HasContent(empty_));
        EXPECT_EQ(hs::layout::TopLevelItems(Db(), builder_->GetSpreads().at(0)), before);
        // A drag left open here would leak into the next case.
        EXPECT_FALSE((*host_)->GetUI().GetDropTargets().HasDrag());
    }
    // A press that does not move far enough starts no drag.
    host_->GetJournal().Clear();
    const hs::PMPoint from = InPalette(60, 60);
    MoveTo(from);
    Button(true);
    // Moves about 2.2 pixels in all, since the square root of 2 * 2 + 1 * 1 is roughly 2.24.
    MoveTo({from.x + 2, from.y + 1});
    Button(false);
    // Absence cannot be waited for, so one more round gives a late drag report the chance to reach
    // the journal before it is checked.
    Pump();
    EXPECT_TRUE(Journal("drag").empty()) << ::testing::PrintToString(Journal("drag"));
}

} // namespace
