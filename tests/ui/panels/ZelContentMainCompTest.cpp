// The content tree panel's layout, buttons and palette operations: enabling, highlighting, reloading,
// the item list's events and the AI image descriptions, with a recording document interface.

#include "ui/panels/ZelContentMainComp.h"

#include "ContentMainCompFixture.h"
#include "FakeModelUtils.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTestBlobs.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/layout/items/IDescription.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests their own suite name, apart from the
// parameterised suites below that share the same base.
class ZelContentMainCompTest : public ContentMainCompFixture
{
};

TEST_F(ZelContentMainCompTest, TheFourPartsStackAboveTheButtonsWhichStartDisabled)
{
    const juce::Rectangle<int> view = View().getBounds();
    const juce::Rectangle<int> selector = panel_->GetQuerySelector().getBounds();
    const juce::Rectangle<int> list = panel_->GetItemsView().getBounds();
    EXPECT_EQ(view.getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(view.getWidth(), 400);
    EXPECT_EQ(selector.getY(), view.getBottom() + 8) << "the bar lies between";
    EXPECT_EQ(selector.getHeight(), 24);
    EXPECT_EQ(selector.getWidth(), 400);
    EXPECT_EQ(list.getY(), selector.getBottom());
    EXPECT_EQ(list.getBottom(), 574);
    // The view and the list share what the fixed parts leave: 574 less 8 for the bar and 24 for
    // the selector is 542, about 271 each. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(view.getHeight(), list.getHeight(), 1);

    // The button is held by reference, so each row checks the panel's own button and not a copy.
    struct ButtonRow
    {
        ZelButtonIcon& button;
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
        int inset;
    };
    // The buttons start 2 below the list's end at 574 and reach down to 600. Add and remove stand
    // at the left, 2 apart (2 + 24 + 2 = 28), while unmark keeps the same margin at the right: 374
    // + 24 = 398 of 400.
    const std::vector<ButtonRow> buttons{
        {panel_->GetUnmarkButton(), "trashButton", "Unmark", {374, 576, 24, 24}, 4},
        {panel_->GetAddButton(), "addButton", "", {2, 576, 24, 24}, 4},
        {panel_->GetRemoveButton(), "removeButton", "", {28, 576, 24, 24}, 6},
    };
    for (const ButtonRow& row : buttons)
    {
        EXPECT_EQ(row.button.getName(), row.name);
        EXPECT_EQ(row.button.getButtonText(), row.text) << row.name;
        EXPECT_EQ(row.button.getBounds(), row.bounds) << row.name;
        EXPECT_EQ(row.button.GetIconInset(), row.inset) << row.name;
        EXPECT_FALSE(row.button.isEnabled()) << row.name;
        EXPECT_EQ(row.button.getParentComponent(), panel_.get());
    }
}

TEST_F(ZelContentMainCompTest, DraggingTheBarMovesTheBoundaryBetweenTheViewAndTheLowerPart)
{
    // The bar is looked up by its type among the panel's children.
    juce::Component* bar = nullptr;
    for (juce::Component* child : panel_->getChildren())
        if (dynamic_cast<juce::StretchableLayoutResizerBar*>(child) != nullptr)
            bar = child;
    ASSERT_NE(bar, nullptr);
    const int viewHeight = View().getHeight();
    const int listHeight = panel_->GetItemsView().getHeight();
    // Builds a mouse event whose press position stays at (10, 4) whatever the current position is,
    // because a resizer bar works out its movement from the distance to where the drag began.
    const auto event = [bar](juce::Point<float> at) {
        const juce::Point<float> down(10.0f, 4.0f);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, bar, bar,
                                juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, false);
    };
    // The press must come first: the bar notes its starting position there, and the drag is
    // applied relative to it.
    bar->mouseDown(event({10.0f, 4.0f}));
    // From y = 4 to y = -96 is a movement of 100 upwards. The view loses that height and the list
    // gains it, while the selector keeps its 24 and the list's lower edge stays at 574.
    bar->mouseDrag(event({10.0f, -96.0f}));
    EXPECT_NEAR(View().getHeight(), viewHeight - 100, 2);
    EXPECT_EQ(bar->getY(), View().getBottom());
    EXPECT_EQ(panel_->GetQuerySelector().getY(), bar->getBottom());
    EXPECT_EQ(panel_->GetQuerySelector().getHeight(), 24);
    EXPECT_NEAR(panel_->GetItemsView().getHeight(), listHeight + 100, 2);
    EXPECT_EQ(panel_->GetItemsView().getBottom(), 574);
}

TEST_F(ZelContentMainCompTest, ButtonsCallTheDocumentInterface)
{
    // The handler is called directly, so it is tested although the buttons themselves start
    // disabled.
    panel_->buttonClicked(&panel_->GetUnmarkButton());
    panel_->buttonClicked(&panel_->GetAddButton());
    panel_->buttonClicked(&panel_->GetRemoveButton());
    EXPECT_EQ(document_.calls, (Strings{"UnassignSelection", "AddSelectionToEi", "RemoveSelectionFromEi"}));
    // Without a document interface a click must be ignored; the call count stays at the three
    // recorded before.
    panel_->SetDocumentImpl(nullptr);
    panel_->buttonClicked(&panel_->GetUnmarkButton());
    EXPECT_EQ(document_.calls.size(), 3u);
}

// One shown item and what it allows. The fields are in the order kind, editable, contentFlag,
// whereas Show takes editable first, so they must not be passed on in declaration order.
struct EnableCase
{
    const char* name;
    int kind;
    int editable;
    int contentFlag;
    // The state expected of both buttons after they have been asked to enable, starting from
    // disabled.
    bool enables;
};

class ContentMainCompEnableTest : public ContentMainCompFixture, public ::testing::WithParamInterface<EnableCase>
{
};

TEST_P(ContentMainCompEnableTest, TrueEnablesOnlyForAnEditableEiWithContentAndFalseAlwaysDisables)
{
    Show(GetParam().editable, GetParam().kind, GetParam().contentFlag);
    panel_->SetAddEnabled(true);
    panel_->SetRemoveEnabled(true);
    EXPECT_EQ(panel_->GetAddButton().isEnabled(), GetParam().enables);
    EXPECT_EQ(panel_->GetRemoveButton().isEnabled(), GetParam().enables);

    // Forces both buttons on, also for the items that do not allow it. Asking to enable must then
    // change nothing, which shows that a refused true is ignored and does not act as a false.
    panel_->GetAddButton().setEnabled(true);
    panel_->GetRemoveButton().setEnabled(true);
    panel_->SetAddEnabled(true);
    EXPECT_TRUE(panel_->GetAddButton().isEnabled()) << "left as it is";
    // Unlike true, false takes effect for every kind of item, including those that never allow
    // enabling.
    panel_->SetAddEnabled(false);
    panel_->SetRemoveEnabled(false);
    EXPECT_FALSE(panel_->GetAddButton().isEnabled());
    EXPECT_FALSE(panel_->GetRemoveButton().isEnabled());
}

// The first row meets all three conditions and each further row breaks exactly one of them: no
// content, not editable, or a kind other than 6. The names become part of the test names, so they
// must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(Items, ContentMainCompEnableTest,
                         ::testing::Values(EnableCase{"EditableEiWithContent", 6, 1, 1, true},
                                           EnableCase{"EditableEiWithoutContent", 6, 1, 0, false},
                                           EnableCase{"EiNotEditable", 6, 0, 1, false},
                                           EnableCase{"FunctionObject", 4, 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One call of HighlightNode with its expected outcome. The shown content is type 6, object 5;
// selects tells whether the node's row ends up selected and unmark whether the unmark button is
// enabled.
struct HighlightCase
{
    const char* name;
    bool hasTag;
    int contentType;
    int objectId;
    bool flag;
    bool editable;
    // Not an argument of the call: it sets the answer of the faked privilege check.
    bool granted;
    bool selects;
    bool unmark;
};

class ContentMainCompHighlightTest : public ContentMainCompFixture,
                                     public ::testing::WithParamInterface<HighlightCase>
{
};

TEST_P(ContentMainCompHighlightTest, ClearsTheSelectionSetsUnmarkAndSelectsATaggedNodeOfTheShownContent)
{
    const HighlightCase& row = GetParam();
    Show(1);
    // Another row is selected beforehand, so an expected "-" proves that the old selection was
    // cleared and not merely that nothing was ever selected.
    Row(20)->setSelected(true, true);
    privileges_->granted = row.granted;
    panel_->HighlightNode(row.hasTag, row.contentType, row.objectId, 19, row.flag, row.editable);
    EXPECT_EQ(Describe(View().GetSelectedRow() != nullptr ? View().GetSelectedRow()->GetNode() : nullptr),
              row.selects ? "PARA#19" : "-");
    EXPECT_EQ(panel_->GetUnmarkButton().isEnabled(), row.unmark);
}

// The two outcomes are independent. Unmark needs a tag, an editable node and the privilege;
// selecting needs a tag, the flag unset, and the type and id of the shown content. OtherObject,
// for example, passes id 9 while 5 is shown: no row is selected, yet unmark is enabled.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ContentMainCompHighlightTest,
    ::testing::Values(HighlightCase{"TaggedEditable", true, 6, 5, false, true, true, true, true},
                      HighlightCase{"TaggedNotEditable", true, 6, 5, false, false, true, true, false},
                      HighlightCase{"WithoutPrivilege", true, 6, 5, false, true, false, true, false},
                      HighlightCase{"Flagged", true, 6, 5, true, true, true, false, true},
                      HighlightCase{"NotTagged", false, 6, 5, false, true, true, false, false},
                      HighlightCase{"OtherObject", true, 6, 9, false, true, true, false, true},
                      HighlightCase{"OtherType", true, 4, 5, false, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZelContentMainCompTest, PaletteNotificationsReloadRebuildOrRefreshOnlyTheShownContent)
{
    Show(1);
    // Showing the item has loaded its content once; the counts below build on this one request.
    ASSERT_EQ(manager_->Requests().size(), 1u);
    // EI 6 is not the one shown, so its change must not cause a request. The shown EI 5 is then
    // reloaded, as it is by an explicit ReloadContent.
    panel_->EiContentChanged(6);
    EXPECT_EQ(manager_->Requests().size(), 1u);
    panel_->EiContentChanged(5);
    EXPECT_EQ(manager_->Requests().size(), 2u);
    panel_->ReloadContent();
    EXPECT_EQ(manager_->Requests().size(), 3u);
    panel_->ItemSelected(item_.Get());
    EXPECT_EQ(manager_->Requests().size(), 3u) << "the shown item is not set again";

    ZelXMLTreeViewItem* para = Row(19);
    // Changes the document behind the tree's back. The row keeps its old summary until it is told,
    // so the summary shows which notification was taken up.
    para->GetNode()->appendChild(content_->GetDocument()->createTextNode(u"new text"));
    // Node 19 exists in the shown content too, but this notification names object 9, so the row
    // must stay as it was.
    panel_->NodeChanged(6, 9, 19);
    EXPECT_EQ(para->GetSummary(), L"");
    panel_->NodeChanged(6, 5, 19);
    EXPECT_EQ(para->GetSummary(), L"new text");

    // The selection serves as a marker: it survives as long as the tree is left alone, and a
    // rebuild moves it to the root node.
    Row(20)->setSelected(true, true);
    KelXMLContent other(6, 9, 0);
    panel_->ContentChanged(&other);
    EXPECT_EQ(Describe(View().GetSelectedRow()->GetNode()), "EXTRA#20");
    panel_->ContentChanged(content_);
    EXPECT_EQ(Describe(View().GetSelectedRow()->GetNode()), "CONTENT#1") << "rebuilt";
}

TEST_F(ZelContentMainCompTest, ItemListSelectionShowsTheItemAndActivationSelectsItInTheList)
{
    // The second item makes the selection check meaningful, as the list has more than one item to
    // choose from.
    ZelItemRef other = MakeItem(kEiKind, 6, 1, 1);
    item_ = MakeItem(kEiKind, kFixtureEiId, 1, 1);
    VyItemsList* list = panel_->GetItemsView().GetOrCreateTab(kEiKind, 0, "EI", 0);
    ASSERT_NE(list, nullptr);
    list->AddItem(item_.Get());
    list->AddItem(other.Get());

    panel_->ItemSelected(item_.Get());
    EXPECT_EQ(View().GetItem(), item_.Get());
    panel_->ItemSelected(nullptr);
    EXPECT_EQ(View().GetItem(), item_.Get()) << "null keeps the shown item";

    // The opposite direction to ItemSelected: here the list has to follow the item. A null item
    // leaves the list's selection as it is.
    panel_->ItemActivated(item_.Get());
    EXPECT_EQ(panel_->GetItemsView().GetSelectedItem(), item_.Get());
    panel_->ItemActivated(nullptr);
    EXPECT_EQ(panel_->GetItemsView().GetSelectedItem(), item_.Get());
}

TEST_F(ZelContentMainCompTest, AnEditedDescriptionBesideAnAiImageBecomesItsFrameAlternativeText)
{
    InstallTestBlobs();
    InstallWorkspaceFake<FakeModelUtils>();
    hs::DocBuilder builder;
    std::vector<KelPageItem> frames;
    // The frame with tag 9 is created first on purpose: frames[0] is the wrong one and frames[1],
    // with tag 7, the right one, so taking simply the first frame of the EI would fail.
    for (const int tagIndex : {9, 7})
    {
        // Spaces the frames out, at x from 0 to 20 and from 30 to 50, so they do not overlap.
        const double x = 30.0 * static_cast<double>(frames.size());
        KelPageItem frame(hs::UIDRef(builder.GetDataBase(),
                                     builder.AddFrame(builder.GetSpreads().front(), {x, 10, x + 20, 30})));
        // Both frames belong to the same EI, which leaves the tag index as the only thing to tell
        // them apart.
        frame.SetEiId(kFixtureEiId);
        frame.SetTagIndex(tagIndex);
        frames.push_back(frame);
    }
    // Reads the description from the frame in the document on every call, so it reflects what the
    // last edit wrote.
    const auto description = [&frames](std::size_t i) {
        const hs::InterfacePtr<hs::IDescription> found(frames[i].GetUIDRef(), hs::IID_IDESCRIPTION);
        return found->GetDescription().GetUTF8String();
    };

    Show(1);
    ZelXMLTreeViewItem* para = Row(5); // BODY's first AI image is IMAGE#7
    para->GetNode()->setTextContent(u"Ni\u00F1o");
    panel_->NodeContentEdited(item_.Get(), para);
    // The node's text is UTF-16 and the description is compared as UTF-8, where the ñ takes the
    // two bytes C3 B1; a lossy conversion on the way would show here.
    EXPECT_EQ(description(1), "Ni\xC3\xB1o");
    EXPECT_EQ(description(0), "");

    ZelXMLTreeViewItem* boxPara = Row(19); // BOX has no AI image
    boxPara->GetNode()->setTextContent(u"other");
    panel_->NodeContentEdited(item_.Get(), boxPara);
    // Without an item there is no EI whose frames could be searched, so the call must change
    // nothing.
    panel_->NodeContentEdited(nullptr, para);
    EXPECT_EQ(description(0), "");
    EXPECT_EQ(description(1), "Ni\xC3\xB1o");
}
} // namespace
