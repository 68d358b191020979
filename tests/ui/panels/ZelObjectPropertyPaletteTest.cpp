// The object property palette and its view against the simulated server: the import button per
// kind, post-initialisation, the privilege and local mode.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/browser/list/VyItemsList.h"
#include "ui/panels/ZelObjectPropertyPalette.h"
#include "ui/panels/ZelObjectPropertyView.h"
#include "ui/properties/ObjectPropertyTestSupport.h"
#include "ui/toolkit/VyPostInitManager.h"

namespace object_property_palette_test {

using namespace object_property_test;

// Adds a look into the server's journal to the shared fixture, so the tests can tell whether a
// palette asked for its stored status at all.
class ObjectPropertyPaletteTest : public ObjectPropertyTest
{
protected:
    // The keys of the statuses asked for.
    std::vector<std::string> LoadedKeys()
    {
        std::vector<std::string> keys;
        // The key is the fourth item of the first entry in the second parameter, so a change to
        // the layout of that request has to be followed here.
        for (const SimRequest& request : server_.Journal().RequestsForCode(kGetPreference))
            keys.push_back(Utf16ToUtf8(request.params->items.at(1).items.at(0).items.at(3).text));
        return keys;
    }
};

TEST_F(ObjectPropertyPaletteTest, TheImportButtonReadsTheChosenKindAndIsEnabledByItsImportPrivilege)
{
    Grant(kObjectProperties);
    Grant(kImportLibraries);
    // Set before the palette is made, because the palette asks for its status while it is being
    // built. The stored item type 8 then becomes the chosen kind.
    server_.SetAnswer(kGetPreference, StoredStatus(L"SelectorPalette/ObjectProperty",
                                                   L"<OBJECTPROPERTYCOMP itemType=\"8\"/>"));
    VyPostInitManager::GetInstance().RunPostInit();
    ZelObjectPropertyPalette palette(nullptr);
    ZelObjectPropertyComponent* component = palette.GetComponent();
    ASSERT_NE(component, nullptr) << "made after post-initialisation: built at once";
    ASSERT_NE(palette.GetImportButton(), nullptr);
    EXPECT_TRUE(palette.isEnabled());
    EXPECT_TRUE(palette.isOpaque());
    EXPECT_FALSE(palette.getWantsKeyboardFocus());
    EXPECT_FALSE(palette.getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ(palette.getComponentID(), "SelectorPalette");

    // The stored kind came back with the status: libraries, which this user may import.
    EXPECT_EQ(palette.GetImportButton()->getButtonText(), "Import Library");
    EXPECT_TRUE(palette.GetImportButton()->isEnabled());
    EXPECT_EQ(component->GetItemsList().GetItemKind(), 8);
    ASSERT_NE(palette.GetSheet(), nullptr);
    EXPECT_EQ(palette.GetSheet()->GetKind(), 8);

    // The synchronous notification lets the palette react before the next line reads the button;
    // an asynchronous one would need the message loop.
    component->GetKindCombo().setSelectedId(7, juce::sendNotificationSync);
    EXPECT_EQ(palette.GetImportButton()->getButtonText(), "Import Document");
    EXPECT_FALSE(palette.GetImportButton()->isEnabled()) << "documents are not imported";
    EXPECT_EQ(component->GetItemsList().GetItemKind(), 7);

    // Drops the import privilege but keeps the one for the palette itself. Choosing kind 8 again
    // makes the button read the privileges anew.
    grants = {};
    Grant(kObjectProperties);
    component->GetKindCombo().setSelectedId(8, juce::sendNotificationSync);
    EXPECT_EQ(palette.GetImportButton()->getButtonText(), "Import Library");
    EXPECT_FALSE(palette.GetImportButton()->isEnabled()) << "without privilege 1090";

    palette.setSize(600, 432);
    // The bottom 32 pixels are kept for the button: 432 - 32 = 400. The button starts 4 below the
    // component and ends at 404 + 24 = 428, 4 above the edge.
    EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(0, 0, 600, 400));
    EXPECT_EQ(palette.GetImportButton()->getBounds(), juce::Rectangle<int>(8, 404, 120, 24));
}

TEST_F(ObjectPropertyPaletteTest, APaletteMadeBeforePostInitialisationIsBuiltWhenItRuns)
{
    Grant(kObjectProperties);
    // Made too early on purpose: it has no component and no button yet, is disabled and has asked
    // the server for nothing.
    ZelObjectPropertyPalette early(nullptr);
    EXPECT_EQ(early.GetComponent(), nullptr);
    EXPECT_EQ(early.GetImportButton(), nullptr);
    EXPECT_FALSE(early.isEnabled());
    EXPECT_TRUE(LoadedKeys().empty());

    VyPostInitManager::GetInstance().RunPostInit();
    ASSERT_NE(early.GetComponent(), nullptr);
    EXPECT_TRUE(early.isEnabled());
    // No stored status is prepared in this test, and the button shows the bare word without a
    // kind.
    EXPECT_EQ(early.GetImportButton()->getButtonText(), "Import");
    EXPECT_EQ(early.GetComponent()->GetKindCombo().getNumItems(), 2);
    const std::vector<std::string> loaded = LoadedKeys();
    // The key is searched for among all those loaded, so other statuses may be requested too
    // without failing the test.
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "SelectorPalette/ObjectProperty"), loaded.end());
}

TEST_F(ObjectPropertyPaletteTest, WithoutThePrivilegeThePaletteIsBuiltButStaysDisabledWithoutStatus)
{
    VyPostInitManager::GetInstance().RunPostInit();
    {
        // The inner block destroys the palette before the journal is read, so a status saved on
        // the way out would be noticed as well.
        ZelObjectPropertyPalette palette(nullptr);
        ASSERT_NE(palette.GetComponent(), nullptr);
        EXPECT_FALSE(palette.isEnabled());
        EXPECT_EQ(palette.GetComponent()->GetKindCombo().getNumItems(), 0);
    }
    EXPECT_TRUE(LoadedKeys().empty());
    EXPECT_TRUE(server_.Journal().RequestsForCode(kSetPreference).empty());
}

TEST_F(ObjectPropertyPaletteTest, TheViewMakesNoPaletteInLocalMode)
{
    Grant(kObjectProperties);
    VyPostInitManager::GetInstance().RunPostInit();
    // Local mode is on before the view is made, since the view is expected to have no palette from
    // the start.
    ZelLoginData::GetInstance().GetAttachedInterface()->SetStandalone(true);
    {
        ZelObjectPropertyView view(nullptr);
        EXPECT_EQ(view.GetComponent(), nullptr);
    }
    // Switched back so that a second view, made under the same privilege and post-initialisation,
    // shows that the mode alone kept the first one empty.
    ZelLoginData::GetInstance().GetAttachedInterface()->SetStandalone(false);
    ZelObjectPropertyView view(nullptr);
    EXPECT_NE(dynamic_cast<ZelObjectPropertyPalette*>(view.GetComponent()), nullptr);
}

} // namespace object_property_palette_test
