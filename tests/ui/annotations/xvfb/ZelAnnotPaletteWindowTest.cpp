// The annotation palette with a real window (run under xvfb-run): the panel attached in its palette
// window, its background read back from the screen, and screenshots of its modes.

#include "../AnnotTestHost.h"
#include "../../toolkit/xvfb/UiWindowFixture.h"
#include "WaitUntil.h"

#include "host/native/NativeWindows.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/runner/MainLoop.h"
#include "host/views/HostUI.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/annotations/VyAnnotView.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/annotations/ZelAnnotResources.h"

#include <chrono>
#include <cstdlib>

namespace annottest
{
namespace
{

// Runs the annotation panel inside a real host. SetUp registers the annotation resources plus a
// fake persistence implementation, loads them as a plug-in, installs a fake login and creates a
// document. The tests open the palette by name and reach the panel through PanelOf; Add puts
// shapes on the document's first spread.
class AnnotPaletteWindows : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        // The skip comes before the base SetUp and before host_ is created, so host_ stays null
        // and TearDown can tell that there is nothing to undo.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        UiWindowFixture::SetUp();
        // The plug-in object keeps the address of resources_, so the resources have to be filled
        // before LoadPlugIn reads them.
        resources_.id = hs::PluginID(0x7F101A00);
        resources_.name = "annotation-window-test";
        AddAnnotResources(resources_);
        // Puts the fake persistence on the spread's class; Add later asks the first spread for
        // this interface and uses the result unchecked.
        resources_.addIns.push_back({hs::kSpreadBoss, {{IVyAnnotDataPersist::kDefaultIID, kFakeAnnotDataPersistImpl}}});
        host_ = std::make_unique<hs::TestHost>();
        ASSERT_TRUE(host_->LoadPlugIn(&plugin_));
        (*host_)->GetMainLoop().SetInteractive(true);
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_TRUE(login_ && InstallWorkspaceFake<FakePrivileges>());
        // User 7 is the one logged in, which makes the note by author 7 the user's own and the
        // note by author 8 somebody else's. The id is set before Attach, so the login data
        // attaches to a complete login.
        login_->userId = 7;
        ZelLoginData::GetInstance().Attach();
        document_ = std::make_unique<hs::DocBuilder>();
    }

    void TearDown() override
    {
        // Null after a skip; the base SetUp did not run then, so the base TearDown is left out
        // too.
        if (host_)
        {
            // Undoes SetUp in reverse: the palettes close while the document and the host still
            // exist, the document goes before its host, and the base fixture comes last.
            ZelLoginData::GetInstance().Detach();
            Palettes().CloseAll();
            document_.reset();
            host_.reset();
            UiWindowFixture::TearDown();
        }
    }

    hs::PaletteManager& Palettes() { return (*host_)->GetUI().GetPalettes(); }

    ZelAnnotPanel* PanelOf(hs::int32 palette)
    {
        // Goes from the palette's root to the view widget and on to the component it hosts. A
        // missing interface, a missing widget or an object of another class gives null, which the
        // tests assert on.
        hs::InterfacePtr<hs::IPanelControlData> children(Palettes().GetRoot(palette), hs::IID_IPANELCONTROLDATA);
        auto* view = children ? dynamic_cast<VyAnnotView*>(children->FindWidget(kVyAnnotViewWidget)) : nullptr;
        return view ? dynamic_cast<ZelAnnotPanel*>(view->GetHostedComponent()) : nullptr;
    }

    VyAnnotShape* Add(std::unique_ptr<VyAnnotShape> shape)
    {
        const hs::InterfacePtr<IVyAnnotDataPersist> data(
            hs::UIDRef(document_->GetDataBase(), document_->GetSpreads().at(0)), IVyAnnotDataPersist::kDefaultIID);
        // The raw pointer is taken before the move empties the unique_ptr; it is valid only as
        // long as the layer keeps the shape.
        VyAnnotShape* added = shape.get();
        data->GetAnnotLayer()->AddShape(std::move(shape));
        return added;
    }

    // Declared before plugin_, which takes its address, so it is constructed earlier and destroyed
    // later.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
    std::unique_ptr<hs::TestHost> host_;
    FakeLoginData* login_ = nullptr;
    std::unique_ptr<hs::DocBuilder> document_;
};

TEST_F(AnnotPaletteWindows, ThePanelSitsInItsPaletteWindowInTheLookAndFeelsBackground)
{
    (*host_)->GetUI().SetInterfaceScaling(0);
    const hs::int32 palette = Palettes().Open(kAnnotPaletteName);
    ASSERT_NE(palette, 0);
    ZelAnnotPanel* panel = PanelOf(palette);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ZelAnnotPanel::GetCurrent(), panel);
    EXPECT_TRUE(panel->isOnDesktop());
    EXPECT_GE(panel->getWidth(), 390);
    EXPECT_GE(panel->getHeight(), 250);

    (*host_)->GetMainLoop().SetRunLimit(300);
    (*host_)->GetMainLoop().Run();
    hs::NativeWindows& natives = (*host_)->GetUI().GetNativeWindows();
    const hs::uint64 window = Palettes().GetNativeWindow(palette);
    // The mask drops the alpha byte because the pixel read back is compared as plain RGB:
    // 0xFFF0F0F0 becomes 0xF0F0F0.
    const hs::uint32 background = panel->findColour(3).getARGB() & 0xFFFFFFu;
    hs::uint64 attach = 0;
    hs::uint32 rgb = 0;
    // Left of the labels and above the text field: the panel's own background. On a busy machine
    // the attach window and the first paint can come late, so both are looked up again until the
    // pixel is painted or time is up.
    const auto deadline = std::chrono::steady_clock::now() + kEventDeadline;
    do {
        // The toolkit's messages and the host's main loop are both run in each pass, since the
        // panel paints through one and its window lives in the other.
        PumpMessages(50);
        (*host_)->GetMainLoop().SetRunLimit(50);
        (*host_)->GetMainLoop().Run();
        natives.Sync();
        // The attach window is the second child of the palette window, hence the sibling of the
        // first child; 0 means it is not there yet.
        attach = hs::NativeNextSibling(hs::NativeFirstChild(window));
        if (attach != 0 && !natives.ReadPixel(attach, 4, 4, rgb))
            rgb = 0;
    } while (rgb != background && std::chrono::steady_clock::now() < deadline);
    // Checked after the loop, so a timeout shows whether the window was missing or only the colour
    // was wrong.
    ASSERT_NE(attach, 0u) << "the palette window holds the attach window";
    EXPECT_TRUE(natives.ReadPixel(attach, 4, 4, rgb));
    EXPECT_EQ(rgb, background);
}

TEST_F(AnnotPaletteWindows, ScreenshotsOfTheDefaultsOneNoteAndAnotherAuthorsNote)
{
    const hs::int32 palette = Palettes().Open(kAnnotPaletteName);
    ZelAnnotPanel* panel = PanelOf(palette);
    ASSERT_NE(panel, nullptr);
    // A fixed size, because the screenshot check below expects exactly 390 by 250.
    panel->setSize(390, 250);
    auto own = MakeNote(10, 10, 7, L"Check the headline\nand the caption");
    own->SetCreated(1700000000);
    own->SetModified(1700003600);
    VyAnnotShape* ownNote = Add(std::move(own));
    auto others = MakeNote(50, 10, 8, L"Not yours");
    others->SetCreated(1700000000);
    VyAnnotShape* othersNote = Add(std::move(others));

    // Each entry pairs a selection with the mode it must produce: nothing selected gives 0, the
    // user's own note 1, another author's note 4.
    const std::vector<std::pair<std::vector<VyAnnotShape*>, int>> modes{{{}, 0}, {{ownNote}, 1}, {{othersNote}, 4}};
    for (const auto& [shapes, mode] : modes)
    {
        panel->SetShapes(shapes, false);
        ASSERT_EQ(panel->GetMainComp().GetMode(), mode);
        PumpMessages(20);
        // The mode in the suffix keeps the three files apart: .Mode0, .Mode1 and .Mode4.
        CheckScreenshotFile(SaveComponentSnapshot(*panel, ".Mode" + juce::String(mode)), 390, 250);
    }
}

} // namespace
} // namespace annottest
