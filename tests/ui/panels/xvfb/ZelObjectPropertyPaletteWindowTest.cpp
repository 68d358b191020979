// The object property palette opened in its palette window of the host stand-in (run under
// xvfb-run) against the simulated server: screenshots of its three tabs with libraries.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/plugins/PlugInManager.h"
#include "host/framework/PlugIn.h"
#include "host/plugins/PlugInResources.h"
#include "host/runner/MainLoop.h"
#include "host/views/HostUI.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/panels/ZelObjectPropertyPalette.h"
#include "ui/panels/ZelObjectPropertyResources.h"
#include "ui/panels/ZelObjectPropertyView.h"
#include "ui/panels/ZelPanelsIDs.h"
#include "ui/properties/ZelPropertyComponent.h"
#include "ui/properties/xvfb/SheetWindowSupport.h"
#include "ui/properties/ObjectPropertyTestSupport.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

namespace object_property_palette_window_test {

using namespace object_property_test;

// An SDFilter row of the user's libraries: id, name, not default, not hidden, one name line.
SimValue NamedLibraryFilter(int id, std::wstring name, std::wstring text)
{
    // The operator 12 is what the test expects back from the first editor once this filter is
    // chosen. The last element, the second value, is empty.
    const SimValue line = SimValue::Array(
        {I(1), SimValue::Empty(), I(12), SimValue::CString("l.NAME"), S(std::move(text)), S(L"")});
    // The fourth element, 8, is the same item type that the stored palette status below carries.
    // The filter holds exactly one line.
    return SimValue::Array({I(id), S(std::move(name)), I(27), I(8), B(false), B(false), SimValue::Array({line})});
}

// A small picture as PNG bytes: a blue field with a lighter band.
std::string PreviewPicture()
{
    juce::Image image(juce::Image::RGB, 160, 120, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xFF2A5C9A));
    g.setColour(juce::Colour(0xFFBFD7F2));
    g.fillRect(0, 80, 160, 20);
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream(image, bytes);
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize());
}

class ObjectPropertyPaletteWindows : public ObjectPropertyTest
{
protected:
    void SetUp() override
    {
        // This comes before anything is created: a skip leaves lookAndFeel_ null, and TearDown
        // relies on that to know there is nothing to undo.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        sheet_window_test::UseWindowFonts(home_.Path());
        // A fatal failure inside the base SetUp returns from that function alone. The wrapper
        // stops this one as well, so the lines below do not run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(ObjectPropertyTest::SetUp());
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        // JUCE does not own the default look and feel. The fixture does, and TearDown has to unset
        // it before releasing it.
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
        lookAndFeel_->setColourScheme(ZelThemeLight);
        lookAndFeel_->ApplyColours();

        Grant(kObjectProperties);
        Grant(kImportLibraries);
        Grant(kChangeLibraries);
        // The answers set from here on replace the empty ones that the base fixture gave for the
        // same commands, so they must come after its SetUp.
        server_.SetAnswer(kLoadFilter, ListAnswer({NamedLibraryFilter(4, L"Deportes", L"Deportes")}));
        server_.SetAnswer(kGetPreference, StoredStatus(L"SelectorPalette/ObjectProperty",
                                                       L"<OBJECTPROPERTYCOMP itemType=\"8\" dividerPos=\"230\"/>"));
        // Library 31 is the one the test selects, and the preview answer below is made for it. The
        // second row lets the list check tell two results from one.
        server_.SetAnswer(kGetLibraries, ListAnswer({LibraryRow(31, L"Deportes portada", 5).ToValue(),
                                                     LibraryRow(33, L"Deportes interior", 0).ToValue()}));
        const std::string picture = PreviewPicture();
        // The file's descriptor joins name and byte count with a colon. The count is computed from
        // the picture, so changing the drawing needs no edit here.
        server_.SetAnswer(kDownloadPreview,
                          SimAnswer::Data({SimValue::File("Preview", "lib31.png:" + std::to_string(picture.size()),
                                                          picture, L"lib31.png"),
                                           SimValue::String(L"lib31.png")}));

        resources_.id = hs::PluginID(0x7F106010);
        resources_.name = "object-property-window-test";
        // The resources are filled before loading because the plug-in object holds a pointer to
        // them and the palette is opened by name from what is registered.
        AddObjectPropertyResources(resources_);
        ASSERT_TRUE(host_.LoadPlugIn(&plugin_));
        host_->GetMainLoop().SetInteractive(true);
        host_->GetUI().SetInterfaceScaling(0);
        VyPostInitManager::GetInstance().RunPostInit();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after SetUp has skipped, and in that case no host or
        // plug-in was set up.
        if (lookAndFeel_ == nullptr)
            return;
        // Palettes close first, while the plug-in and the look and feel their components use still
        // exist. The later steps then remove those one by one.
        Palettes().CloseAll();
        // The test's plug-in object goes before the host that the base fixture holds.
        host_->GetPlugIns().UnloadAll();
        // Unset before the reset below, which would otherwise leave JUCE with a default pointing
        // at a deleted object.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        SetResourcesFolder({});
        ObjectPropertyTest::TearDown();
    }

    server_call_test::HostSettings Settings() override { return sheet_window_test::WindowFontSettings(); }

    hs::PaletteManager& Palettes() { return host_->GetUI().GetPalettes(); }

    // Opens the palette by name, finds its view widget through the root's control data and returns
    // the JUCE component hosted there. A missing interface, widget or component, or one of another
    // type, gives null. The caller does not own the result.
    ZelObjectPropertyPalette* OpenPalette()
    {
        const hs::int32 palette = Palettes().Open(kObjectPropertyPaletteName);
        hs::InterfacePtr<hs::IPanelControlData> children(Palettes().GetRoot(palette), hs::IID_IPANELCONTROLDATA);
        auto* view = children ? dynamic_cast<ZelObjectPropertyView*>(children->FindWidget(kZelObjectPropertyViewWidget))
                              : nullptr;
        return view ? dynamic_cast<ZelObjectPropertyPalette*>(view->GetHostedComponent()) : nullptr;
    }

    static void Shoot(ZelObjectPropertyPalette& palette, const juce::String& tab)
    {
        PumpMessages(100);
        // The tab name becomes a suffix of the snapshot, which keeps the three pictures of one
        // test apart. The expected size is the palette's own, since the host decides it.
        CheckScreenshotFile(SaveComponentSnapshot(palette, "." + tab), palette.getWidth(), palette.getHeight());
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
    // Must stay above plugin_, which takes its address: it is built first and destroyed last.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_{&resources_};
};

TEST_F(ObjectPropertyPaletteWindows, FilterPropertiesAndPreviewTabsWithLibraries)
{
    ZelObjectPropertyPalette* palette = OpenPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(PumpUntil([palette] { return palette->isShowing(); }, 2000));
    ZelObjectPropertyComponent* component = palette->GetComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(palette->isEnabled());
    EXPECT_EQ(palette->GetImportButton()->getButtonText(), "Import Library");

    // "Filter": the saved filter chosen fills the name editor and lists what it finds.
    component->GetFilter().GetFilterCombo().setSelectedId(4, juce::sendNotificationSync);
    // The synchronous notification has run the combo's handler by now, so the editor and the list
    // can be checked without pumping messages.
    EXPECT_EQ(component->GetFilter().GetEditors().at(0)->GetFilterOperator(), 12);
    ASSERT_EQ(component->GetItemsList().GetItems().size(), 2u);
    Shoot(*palette, "Filter");

    // "Properties": the first library selected.
    ASSERT_TRUE(component->GetItemsList().SelectItemById(31));
    component->GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kPropertiesTab);
    // One library is selected, so the item panel must hold one item, not the two that the list
    // shows.
    EXPECT_EQ(component->GetItemPanel().GetItems().size(), 1u);
    Shoot(*palette, "Properties");

    // "Preview": the library's picture.
    component->GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kPreviewTab);
    // The journal counts from the start of the test. Exactly one therefore means that neither the
    // selection nor the Properties tab fetched the picture, and that opening this tab did so once.
    EXPECT_EQ(server_.Journal().CountForCode(kDownloadPreview), 1);
    // The picture may finish loading after the tab change has returned, hence the wait. Loading
    // also ends when it fails, so the next check asks whether something is shown.
    EXPECT_TRUE(PumpUntil([component] { return !component->GetPreview().GetImageView().IsLoading(); }, 10000));
    EXPECT_TRUE(component->GetPreview().GetImageView().IsShowingSomething());
    Shoot(*palette, "Preview");
}

} // namespace object_property_palette_window_test
