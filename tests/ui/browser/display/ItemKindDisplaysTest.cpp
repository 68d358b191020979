// The display of each item kind, and what the base display answers for kinds without one.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/display/ZelItemDisplayAd.h"
#include "ui/browser/display/ZelItemDisplayBinaries.h"
#include "ui/browser/display/ZelItemDisplayDocument.h"
#include "ui/browser/display/ZelItemDisplayEI.h"
#include "ui/browser/display/ZelItemDisplayInstGroup.h"
#include "ui/browser/display/ZelItemDisplayInstPub.h"
#include "ui/browser/display/ZelItemDisplayLibrary.h"
#include "ui/browser/display/ZelItemDisplayObjFunc.h"
#include "ui/browser/display/ZelItemDisplayPage.h"
#include "ui/browser/display/ZelItemDisplayPublication.h"
#include "ui/browser/display/ZelItemDisplayTask.h"
#include "ui/browser/display/ZelItemDisplayUser.h"
#include "ui/browser/menu/ZelMenuActionDocument.h"
#include "ui/browser/menu/ZelMenuActionEI.h"
#include "ui/browser/menu/ZelMenuActionGroupInst.h"
#include "ui/browser/menu/ZelMenuActionInstPub.h"
#include "ui/browser/menu/ZelMenuActionLibrary.h"
#include "ui/browser/menu/ZelMenuActionObjFunc.h"
#include "ui/browser/menu/ZelMenuActionPage.h"
#include "ui/browser/menu/ZelMenuActionPublications.h"
#include "ui/browser/menu/ZelMenuActionPublicity.h"
#include "ui/browser/menu/ZelMenuActionTask.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace item_kind_displays_test {

// Kind, the display class it must have (void: none at all), and its menu action's class (void: none).
struct KindRow
{
    int kind;
    // typeid(void) marks a kind without a display. No object can have void as its class, so the
    // marker cannot clash with a real one.
    std::type_index display;
    std::type_index action;
};

// Kinds 0 to 16 have a display, while -1 and 17 to 19 lie just outside that range and must give
// null. A row naming ZelItemDisplay itself means that the kind is served by the shared base
// instance.
const std::vector<KindRow>& KindRows()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<KindRow> rows{
        {-1, typeid(void), typeid(void)},
        {0, typeid(ZelItemDisplay), typeid(void)},
        {1, typeid(ZelItemDisplayPublication), typeid(ZelMenuActionPublications)},
        {2, typeid(ZelItemDisplayInstGroup), typeid(ZelMenuActionGroupInst)},
        {3, typeid(ZelItemDisplayInstPub), typeid(ZelMenuActionInstPub)},
        {4, typeid(ZelItemDisplayObjFunc), typeid(ZelMenuActionObjFunc)},
        {5, typeid(ZelItemDisplayPage), typeid(ZelMenuActionPage)},
        {6, typeid(ZelItemDisplayEI), typeid(ZelMenuActionEI)},
        {7, typeid(ZelItemDisplayDocument), typeid(ZelMenuActionDocument)},
        {8, typeid(ZelItemDisplayLibrary), typeid(ZelMenuActionLibrary)},
        {9, typeid(ZelItemDisplayAd), typeid(ZelMenuActionPublicity)},
        {10, typeid(ZelItemDisplay), typeid(void)},
        {11, typeid(ZelItemDisplay), typeid(void)},
        {12, typeid(ZelItemDisplayTask), typeid(ZelMenuActionTask)},
        {13, typeid(ZelItemDisplayUser), typeid(void)},
        {14, typeid(ZelItemDisplay), typeid(void)},
        {15, typeid(ZelItemDisplay), typeid(void)},
        {16, typeid(ZelItemDisplayBinaries), typeid(void)},
        {17, typeid(void), typeid(void)},
        {18, typeid(void), typeid(void)},
        {19, typeid(void), typeid(void)},
    };
    return rows;
}

// Walks the table once and checks the lookup, the identity of the instance and the menu action of
// each kind. The set collects the instances of the specialised kinds, to prove that no two kinds
// share one.
TEST(ItemKindDisplays, EveryKindFindsItsOwnDisplayOrTheSharedBaseOrNone)
{
    // The 17 matches kinds 0 to 16 of the table: five on the base instance (0, 10, 11, 14, 15) and
    // twelve with a display of their own.
    EXPECT_EQ(ItemKindDisplays().size(), 17u);
    // Kind 0 supplies the pointer that the other base kinds are compared with further down.
    ZelItemDisplay* const base = GetItemDisplay(0);
    ASSERT_NE(base, nullptr);
    std::set<ZelItemDisplay*> own;
    for (const KindRow& row : KindRows()) {
        ZelItemDisplay* display = GetItemDisplay(row.kind);
        if (row.display == typeid(void)) {
            EXPECT_EQ(display, nullptr) << row.kind;
            continue;
        }
        ASSERT_NE(display, nullptr) << row.kind;
        // typeid on the dereferenced pointer gives the dynamic class, so a kind wired to the plain
        // base instead of its subclass fails here. The null check has to come first.
        EXPECT_EQ(std::type_index(typeid(*display)), row.display) << row.kind;
        EXPECT_EQ(display, GetItemDisplay(row.kind)) << row.kind << ": one instance, asked twice";
        if (row.display == typeid(ZelItemDisplay)) {
            EXPECT_EQ(display, base) << row.kind << " shares the base instance";
        } else {
            // insert reports false when the pointer is already in the set, which is how two kinds
            // returning the same instance show up.
            EXPECT_TRUE(own.insert(display).second) << row.kind << " has an instance of its own";
        }

        // A display of its own does not imply an action: kinds 13 and 16 have the former and must
        // still give null here.
        const std::unique_ptr<ZelMenuAction> action = display->CreateMenuAction();
        if (row.action == typeid(void)) {
            EXPECT_EQ(action, nullptr) << row.kind;
        } else {
            ASSERT_NE(action, nullptr) << row.kind;
            EXPECT_EQ(std::type_index(typeid(*action)), row.action) << row.kind;
        }
    }
    // Kinds 1 to 9, 12, 13 and 16.
    EXPECT_EQ(own.size(), 12u);
}

TEST(ItemKindDisplays, TheBaseDisplayGivesTheDefaultAnswers)
{
    // JUCE keeps only a pointer to the default look and feel, so this local object has to stay
    // alive for as long as it is the default.
    ZelLookAndFeel lookAndFeel(true);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);
    // Back to the library's own before the local one goes, also when an assertion ends the test.
    struct DefaultLookAndFeelReset
    {
        // Locals are destroyed in reverse order, so reset, declared after lookAndFeel, runs first.
        // Swapping the two declarations would leave the default pointing at a destroyed object.
        ~DefaultLookAndFeelReset() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
    } reset;
    // An arbitrary colour, so the text colour check below can pass only if the display reads it
    // from the current look and feel.
    lookAndFeel.setColour(ZelLookAndFeel::DefaultTextColourId, juce::Colour(0xff123456));

    const auto row = SimServerRow::ServerObject(14, 3).ToArray();
    // Kind 14 is one of the kinds on the shared base instance, so a real item can be used to
    // question the base display.
    ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false);
    ASSERT_NE(item, nullptr);
    ZelItemDisplay& display = *GetItemDisplay(14);

    EXPECT_EQ(display.GetColumnCount(4), 0);
    EXPECT_EQ(display.GetCellFont(item, 0).getHeight(), 14.0f);
    EXPECT_FALSE(display.GetCellFont(item, 0).isBold());
    EXPECT_EQ(display.GetCellMarkColour(item, 0), juce::Colours::transparentBlack);
    EXPECT_EQ(display.GetCellTextColour(item, 0), juce::Colour(0xff123456));
    // Compares addresses: the display must hand out the icon held by JuceIcons at index 0, not a
    // copy of it.
    EXPECT_EQ(&display.GetIcon(item), &JuceIcons::GetInstance().GetIcon(0));
    EXPECT_TRUE(display.GetCellText(item, 0).isEmpty());
    EXPECT_TRUE(display.GetColumnTitle(0, 4).isEmpty());
    EXPECT_EQ(display.GetColumnWidth(0, 4), 0);
    EXPECT_EQ(display.ColumnIdToIndex(3), 0);
    EXPECT_EQ(display.Compare(item, item, 0), 0);
    EXPECT_TRUE(display.GetThumbnailFile(item).empty());
    EXPECT_TRUE(display.GetPreviewFile(item).empty());
    EXPECT_FALSE(display.HasProgress());
    EXPECT_EQ(display.GetPreferredColumn(), 0);
    EXPECT_FALSE(display.GetPreferredColumnFlag());
    EXPECT_FALSE(display.CanReorder(0, {item}));
    EXPECT_EQ(display.CreateMenuAction(), nullptr);
    // Only EXPECT checks stand between the null check and this line, so the item is released even
    // when one of them fails.
    item->Release();
}

// The reference is declared outside the inner block so that it outlives the display and can be
// read after the destructor has run.
TEST(ItemKindDisplays, WeakReferencesToADisplayReadAsNullOnceItIsGone)
{
    juce::WeakReference<ZelItemDisplay> reference;
    {
        ZelItemDisplay display;
        reference = &display;
        EXPECT_EQ(reference.get(), &display);
    }
    EXPECT_EQ(reference.get(), nullptr);
    // The shared display of kind 6 is still alive, so a weak reference to it, made from the plain
    // pointer, must not read as null.
    EXPECT_NE(juce::WeakReference<ZelItemDisplay>(GetItemDisplay(6)).get(), nullptr);
}

} // namespace item_kind_displays_test
