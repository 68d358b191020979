// The import, template-box and tool-information palettes opened in their palette windows of the
// host stand-in (run under xvfb-run), against the simulated server: screenshots of each palette
// showing a selection.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "host/base/IDFile.h"
#include "host/framework/PlugIn.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"
#include "host/runner/MainLoop.h"
#include "host/selection/ActiveSelections.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/SelectionPaletteItemSuite.h"
#include "ui/panels/SelectionPaletteTestSupport.h"
#include "ui/panels/ZelImportPalette.h"
#include "ui/panels/ZelSelectionPalettesIDs.h"
#include "ui/panels/ZelSelectionPalettesResources.h"
#include "ui/panels/ZelTemplateBoxPalette.h"
#include "ui/panels/ZelToolInfoPalette.h"
#include "ui/panels/host/JuceView.h"
#include "ui/properties/xvfb/SheetWindowSupport.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

namespace selection_palettes_window_test {

namespace fs = std::filesystem;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

// Runs the palettes in the test host against the simulated server. SetUp prepares fonts, server
// answers, look and feel, workspace fakes, a saved document and the plug-in, in that order; each
// test then makes frames, opens a palette, selects the frames and compares what the palette shows.
class SelectionPaletteWindows : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        // Checked before anything is set up: a skipped test leaves lookAndFeel_ null, which is how
        // TearDown knows there is nothing to undo. An empty DISPLAY counts as none.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        sheet_window_test::UseWindowFonts(home_.Path());
        ServerCallTest::SetUp();
        StartServer(sheet_window_test::WindowFontSettings());
        // The loop adds 104 to 115 for elements 4 to 15, so the row has sixteen values with the
        // four given here.
        std::vector<SimValue> ce{I(3), S(L"Diario"), I(102), I(1)};
        for (int element = 4; element <= 15; ++element)
            ce.push_back(I(100 + element));
        server_.SetAnswer(7, ListAnswer({ValueRow(ce)}));
        // The frames in the tests use virtual path 71, so the import palette is expected to show
        // "Fotos".
        server_.SetAnswer(188, ListAnswer({ValueRow({I(71), S(L"Fotos"), I(0), S(L"/a"), S(L"/b"), I(0)}),
                                           ValueRow({I(72), S(L"Logos"), I(0), S(L"/a"), S(L"/b"), I(0)})}));

        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        // Components without a look and feel of their own fall back to the default one, so this
        // has to be in place before a palette is opened.
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
        // Setting a colour scheme resets the look and feel's colours, so ApplyColours has to come
        // after it.
        lookAndFeel_->setColourScheme(ZelThemeLight);
        lookAndFeel_->ApplyColours();
        ASSERT_NE(InstallWorkspaceFake<FakeLoginData>(), nullptr);
        InstallWorkspaceFake<FakeModelUtils>();
        InstallTestBlobs();
        // Has each document boss answer for IVyTransDocData with the fake. It comes before the
        // document is opened, and the cast further down relies on it.
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
        ZelLoginData::GetInstance().Attach();

        ASSERT_TRUE(selection_palette_test::OpenSavedDocument(home_.Path() / "docs" / "page.hsd", document_));
        document_.SetDocumentId(900);
        document_.SetDocType(1);
        hs::InterfacePtr<IVyTransDocData> data(document_.GetUIDRef(), IVyTransDocData::kDefaultIID);
        // The same 3 that starts the row answered for command 7 above, so the document's id finds
        // the "Diario" row.
        static_cast<FakeVyTransDocData*>(data.get())->getCeIdAnswer = 3;
        ASSERT_NE(SelectionPaletteItemSuite::Install(), nullptr);

        resources_.id = hs::PluginID(0x7F107A10);
        resources_.name = "selection-palettes-window-test";
        // plugin_ holds a pointer to resources_, so the resources are filled in before the plug-in
        // is loaded.
        AddSelectionPalettesResources(resources_);
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        host_->GetMainLoop().SetInteractive(true);
        host_->GetUI().SetInterfaceScaling(0);
        VyPostInitManager::GetInstance().RunPostInit();
    }

    // Undoes SetUp from the user interface inwards: the palettes close and the plug-in unloads
    // while the look and feel still exists, and the server fixture goes last.
    void TearDown() override
    {
        if (lookAndFeel_ == nullptr)
            return;
        host_->GetUI().GetPalettes().CloseAll();
        host_->GetPlugIns().UnloadAll();
        // The default must stop pointing at the look and feel before the object is deleted.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        SetResourcesFolder({});
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    // The palette component of the panel of that name, shown in its window.
    template <class Palette>
    Palette* Open(const char* name, hs::WidgetID viewWidget)
    {
        // Goes from the panel's name to its root, then to the view widget, then to the component
        // hosted in it. If a step fails or the component is not a Palette the result is null, so
        // callers assert on it. A palette that is still not showing after two seconds is returned
        // all the same.
        hs::PaletteManager& palettes = host_->GetUI().GetPalettes();
        const hs::int32 palette = palettes.Open(name);
        hs::InterfacePtr<hs::IPanelControlData> children(palettes.GetRoot(palette), hs::IID_IPANELCONTROLDATA);
        auto* view = children ? dynamic_cast<JuceView*>(children->FindWidget(viewWidget)) : nullptr;
        auto* component = view ? dynamic_cast<Palette*>(view->GetHostedComponent()) : nullptr;
        if (component != nullptr)
            PumpUntil([component] { return component->isShowing(); }, 2000);
        return component;
    }

    // Adds a frame 80 wide to the document's first spread. Frames made at 100 and 300 span 100 to
    // 180 and 300 to 380, so they do not overlap.
    KelPageItem NewFrame(double left) const
    {
        hs::DocBuilder builder(document_.GetUIDRef());
        return KelPageItem(hs::UIDRef(builder.GetDataBase(),
                                      builder.AddFrame(builder.GetSpreads().front(), {left, 100, left + 80, 200})));
    }

    // Puts the same list in two places, the host's layout selection and the installed item suite,
    // so that both report the same frames. The list takes bare UIDs against document_'s database,
    // so the frames must belong to that document.
    void SelectFrames(const std::vector<KelPageItem>& frames) const
    {
        hs::UIDList list(document_.GetUIDRef().GetDataBase());
        for (const KelPageItem& frame : frames)
            list.Append(frame.GetUIDRef().GetUID());
        hs::SetLayoutSelection(list);
        SelectionPaletteItemSuite::Current()->selected = list;
    }

    // Lets messages run first so that pending layout and repaints are done. The expected size is
    // the palette's own size at that moment, not a fixed one.
    static void Shoot(juce::Component& palette)
    {
        PumpMessages(100);
        CheckScreenshotFile(SaveComponentSnapshot(palette), palette.getWidth(), palette.getHeight());
    }

    hs::TestHost host_;
    KelDocument document_;
    // Null until SetUp gets past the display check; TearDown tests it.
    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
    // Declared before plugin_, which keeps its address, and so destroyed after it.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
};

// Both frames share path 71 but have different registration tags: the combo can name the one path,
// while the editor shows its text for multiple values.
TEST_F(SelectionPaletteWindows, ImportPaletteWithMultipleRegistrationTags)
{
    KelPageItem first = NewFrame(100);
    KelPageItem second = NewFrame(300);
    for (KelPageItem* frame : {&first, &second})
        frame->SetVirtualPathId(71);
    first.SetTagRegistration(L"portada.png");
    second.SetTagRegistration(L"contra.png");
    ZelImportPalette* palette = Open<ZelImportPalette>(kImportPaletteName, kZelImportViewWidget);
    ASSERT_NE(palette, nullptr);
    SelectFrames({first, second});
    // A static call, made once the frames are selected; the expectations below read what the open
    // palette shows afterwards.
    ZelImportPalette::SetDocument(document_.GetUIDRef());
    EXPECT_EQ(palette->GetComponent().GetPathCombo().getText(), "Fotos");
    EXPECT_EQ(palette->GetComponent().GetRegistrationEditor().getText(), "(multiple values)");
    Shoot(*palette);
}

// Only the first frame is made a template, so that toggle is mixed and turns red. Both frames
// replace tags, so the other toggle is plainly on.
TEST_F(SelectionPaletteWindows, TemplateBoxWithTheRedMixedToggle)
{
    KelPageItem first = NewFrame(100);
    KelPageItem second = NewFrame(300);
    first.SetTemplate(true);
    first.SetReplaceTags(true);
    second.SetReplaceTags(true);
    ZelTemplateBoxPalette* palette = Open<ZelTemplateBoxPalette>(kTemplateBoxPaletteName, kZelTemplateBoxViewWidget);
    ASSERT_NE(palette, nullptr);
    SelectFrames({first, second});
    // The test passes the active selection to the palette itself instead of waiting for a
    // notification.
    palette->OnSelectionChanged(hs::selection::ActiveSelection());
    EXPECT_EQ(palette->GetTemplateToggle().findColour(juce::TextButton::buttonColourId), juce::Colour(0xFFFF0000));
    EXPECT_TRUE(palette->GetReplaceToggle().getToggleState());
    Shoot(*palette);
}

TEST_F(SelectionPaletteWindows, ToolInfoWithAFrameDump)
{
    KelPageItem frame = NewFrame(100);
    frame.SetType(3);
    frame.SetId(41);
    frame.SetBoxId(7);
    frame.SetDocumentId(900);
    frame.SetTagName(L"Titular");
    frame.SetVirtualPathId(71);
    frame.SetTagRegistration(L"logo.png");
    ZelToolInfoPalette* palette = Open<ZelToolInfoPalette>(kToolInfoPaletteName, kZelToolInfoViewWidget);
    ASSERT_NE(palette, nullptr);
    SelectFrames({frame});
    palette->ShowSelection(document_.GetUIDRef(), hs::selection::ActiveSelection());
    // Compares just the start of the dump, where the type 3 and id 41 set above appear; the later
    // lines are left to the screenshot.
    EXPECT_TRUE(palette->GetEditor().getText().startsWith("PageItem\nTipo: 3\nID: 41\n"));
    Shoot(*palette);
}

} // namespace selection_palettes_window_test
