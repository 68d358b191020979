// The content palette's document work on a stand-in document: relinking the selection to an EI,
// adding it to the selected EI and unassigning it, with the model's suites as fakes on the selection.

#include "ui/panels/ZelContentPalette.h"

#include "ContentViewFixture.h"
#include "PaletteItemSuite.h"
#include "WorkspaceFake.h"
#include "commonZi/KelPageItem.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeKelItemSuite.h"
#include "testing/model/FakeVyKelTextSuite.h"
#include "testing/model/FakeZelEIContentManager.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ZelContentMainComp.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Sets up a document with two frames and replaces the model's suites by recording fakes. There are
// two selections to keep apart: the item suite's list, filled by Select, and the layout selection,
// set with hs::SetLayoutSelection. A test sets the one its operation reads, or both.
class ZelContentPaletteDocumentTest : public ContentViewFixture
{
protected:
    // text_ is built on builder_, so builder_ has to stay declared before it: members are
    // constructed in the order of their declaration.
    ZelContentPaletteDocumentTest() : text_(builder_) {}

    void SetUp() override
    {
        ContentViewFixture::SetUp();
        const hs::UID spread = builder_.GetSpreads().front();
        a_ = builder_.AddFrame(spread, {10, 10, 60, 60});
        b_ = builder_.AddFrame(spread, {70, 10, 120, 60});
        eis_ = InstallWorkspaceFake<FakeZelEIContentManager>();
        ASSERT_NE(eis_, nullptr);
        // The suite must be installed on the selection boss before the active selection is asked
        // for it just below.
        ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, IKelItemSuite::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new PaletteItemSuite(boss); }));
        const hs::InterfacePtr<hs::IPMUnknown> suite(hs::selection::ActiveSelection(), IKelItemSuite::kDefaultIID);
        // The cast relies on the add-in installed above being the one that answers for this
        // interface. The plain pointer holds no reference of its own.
        items_ = static_cast<PaletteItemSuite*>(suite.get());
        ASSERT_NE(items_, nullptr);
        // Created last, so that the palette finds the frames and the fakes already in place.
        palette_ = std::make_unique<ZelContentPalette>();
    }

    void TearDown() override
    {
        // Destroyed before the base fixture is torn down; left to the member's destructor, the
        // palette would outlive what the base releases there.
        palette_.reset();
        ContentViewFixture::TearDown();
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // Replaces the suite's selection as a whole; an empty list clears it. The palette is not
    // notified, so tests that need it to react call SelectionChanged afterwards.
    void Select(const std::vector<hs::UID>& uids)
    {
        items_->selected = hs::UIDList(builder_.GetDataBase());
        for (hs::UID uid : uids)
            items_->selected.Append(uid);
    }
    // Joins each dialog's title, message and icon kind with bars, as in "ZelD|Content can not be
    // placed.|2". The list covers everything since the start of the test, so a test with several
    // steps looks at its last entry or at the whole list.
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const ScriptedRequest& request : modal_.Requests())
            texts.push_back(request.title.toStdString() + "|" + request.message.toStdString() + "|" +
                            std::to_string(request.iconKind));
        return texts;
    }

    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    hs::UID a_ = 0, b_ = 0;
    FakeZelEIContentManager* eis_ = nullptr;
    PaletteItemSuite* items_ = nullptr;
    ScriptedModalService modal_;
    std::unique_ptr<ZelContentPalette> palette_;
};

TEST_F(ZelContentPaletteDocumentTest, RelinkingNeedsOneOtherCommonEiAndTheModelsConsent)
{
    const std::string refused = "ZelD|Content can not be placed.|2";
    // An EI id of 0 stands for a frame without an EI. The field asked tells whether the model is
    // expected to be called, shown whether the refusal is expected to appear.
    struct Case
    {
        const char* name;
        int eiOfA, eiOfB, target;
        bool answer;
        bool asked;
        bool shown;
    };
    // The first three rows are refused by the palette itself, before the model is asked. In the
    // fourth, one frame has EI 5 and the other none, which still counts as one common EI, so it is
    // the model's answer that decides.
    for (const Case& c : {Case{"no EI on the frames", 0, 0, 7, true, false, true},
                          Case{"two EIs", 5, 6, 7, true, false, true},
                          Case{"already that EI", 5, 5, 5, true, false, true},
                          Case{"the model refuses", 5, 0, 7, false, true, true},
                          Case{"relinked", 5, 5, 7, true, true, false}}) {
        // All cases use the same two frames, so both ids are written each time, including a 0 that
        // wipes the previous case's EI.
        KelPageItem(Ref(a_)).SetEiId(c.eiOfA);
        KelPageItem(Ref(b_)).SetEiId(c.eiOfB);
        Select({a_, b_});
        // The model's recorded calls are cleared for each case, but the dialogs keep adding up,
        // which is why their number is compared with the count taken before the call.
        eis_->Clear();
        eis_->updateEisAnswer = c.answer;
        const std::size_t before = modal_.Requests().size();
        // An answer is scripted only where a dialog is expected, so none is left over for a later
        // case.
        if (c.shown)
            modal_.Answer(1);
        palette_->RelinkSelectionToEi(c.target, 10);
        EXPECT_EQ(eis_->Names(), c.asked ? std::vector<std::string>{"UpdateEis"} : std::vector<std::string>{})
            << c.name;
        // The target and the 10 are passed on from the call, and the last argument is the EI the
        // frames come from. For "relinked" that makes 0, 7, 10, 5.
        if (c.asked)
            EXPECT_EQ(eis_->Calls()[0].arguments,
                      (std::vector<std::string>{"0", std::to_string(c.target), "10", "5"}))
                << c.name;
        // Must hold before the last alert is read, as the list could otherwise be empty.
        ASSERT_EQ(modal_.Requests().size(), before + (c.shown ? 1 : 0)) << c.name;
        if (c.shown)
            EXPECT_EQ(Alerts().back(), refused) << c.name;
    }
}

TEST_F(ZelContentPaletteDocumentTest, AddingWithoutASelectedEiAsksForOneEvenWithFramesSelected)
{
    Select({a_});
    modal_.Answer(1);
    palette_->AddSelectionToEi();
    // An item of kind 4 is selected but is no EI, so it has to give the same message as no item at
    // all.
    ZelItemRef page = MakeItem(4, 9, 1, 1);
    palette_->ItemSelected(page.Get());
    modal_.Answer(1);
    palette_->AddSelectionToEi();
    const std::string message = "Zel|Please, select an information entity first.|2";
    EXPECT_EQ(Alerts(), (std::vector<std::string>{message, message}));
    // The frame was selected throughout, and still nothing may have been written to it.
    EXPECT_EQ(KelPageItem(Ref(a_)).GetStoredEiId(), 0);
}

// The add button puts the frames selected in the layout into the EI selected in the list: each
// frame's record takes the EI's id (its row's element 33) and type (element 3), and the user is told.
TEST_F(ZelContentPaletteDocumentTest, AddingMarksTheSelectedFramesWithTheSelectedEi)
{
    // Element 33 is given a value different from the object's own id, so the check below tells
    // which of the two was written to the frames.
    const auto row = SimServerRow::ServerObject(kEiKind, kFixtureEiId).Int(3, 101).Int(12, 1).Int(33, 9101).Int(34, 1).ToArray();
    ZelItemRef ei = ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false));
    palette_->ItemSelected(ei.Get());
    hs::UIDList selection(builder_.GetDataBase());
    selection.Append(a_);
    selection.Append(b_);
    // The frames are given through the layout selection alone; the item suite's list is not filled
    // in this test.
    hs::SetLayoutSelection(selection);
    modal_.Answer(1);
    palette_->AddSelectionToEi();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{
                            "Zel|The selected boxes have been inserted in the information entity.|3"}));
    for (const hs::UID frame : {a_, b_}) {
        EXPECT_EQ(KelPageItem(Ref(frame)).GetStoredEiId(), 9101);
        EXPECT_EQ(KelPageItem(Ref(frame)).GetEiType(), 101);
    }
}

TEST_F(ZelContentPaletteDocumentTest, ASelectionChangeSelectsTheFramesCommonEiAndEnablesAddAndRemove)
{
    ZelItemRef ei = MakeItem(kEiKind, kFixtureEiId, 1, 1);
    ZelItemRef other = MakeItem(kEiKind, 6, 1, 1);
    ZelContentMainComp& panel = palette_->GetContentComp();
    // Both EIs have to be in the list before the selection changes, as the palette can only select
    // an item that the list holds.
    VyItemsList* list = panel.GetItemsView().GetOrCreateTab(kEiKind, 0, "EI", 0);
    ASSERT_NE(list, nullptr);
    list->AddItem(ei.Get());
    list->AddItem(other.Get());
    palette_->setEnabled(true);

    KelPageItem(Ref(a_)).SetEiId(kFixtureEiId);
    Select({a_});
    // The frame's EI has to arrive in three places: the list's selection, the palette's selected
    // item and the content view.
    palette_->SelectionChanged(hs::selection::ActiveSelection());
    EXPECT_EQ(panel.GetItemsView().GetSelectedItem(), ei.Get());
    EXPECT_EQ(palette_->GetSelectedItem(), ei.Get());
    EXPECT_EQ(panel.GetContentView().GetItem(), ei.Get());
    EXPECT_TRUE(panel.GetAddButton().isEnabled());
    EXPECT_TRUE(panel.GetRemoveButton().isEnabled());

    KelPageItem(Ref(b_)).SetEiId(6);
    Select({a_, b_}); // two EIs: none selected
    palette_->SelectionChanged(hs::selection::ActiveSelection());
    EXPECT_EQ(panel.GetItemsView().GetSelectedItem(), nullptr);
    // Losing the common EI clears the list's selection but does not disable add: frames are still
    // selected.
    EXPECT_TRUE(panel.GetAddButton().isEnabled());

    // With no frames left, add and remove go off together, and so does the button for the next
    // insertion point.
    Select({});
    palette_->SelectionChanged(hs::selection::ActiveSelection());
    EXPECT_FALSE(panel.GetAddButton().isEnabled());
    EXPECT_FALSE(panel.GetRemoveButton().isEnabled());
    EXPECT_FALSE(palette_->GetInsertionPoints().GetNextButton().isEnabled());
}

// A person selects the frames, then picks the EI they go into: the add button follows the EI picked
// (an editable one with content enables it, another disables it again).
TEST_F(ZelContentPaletteDocumentTest, AnEiPickedAfterTheFramesEnablesAddWhenItIsEditable)
{
    // The two items differ in their id and in the last argument, where 0 makes the second one not
    // editable.
    ZelItemRef editable = MakeItem(kEiKind, kFixtureEiId, 1, 1);
    ZelItemRef readOnly = MakeItem(kEiKind, 6, 1, 0);
    ZelContentMainComp& panel = palette_->GetContentComp();
    palette_->setEnabled(true);
    // The frame carries no EI, so this selection change brings none into the view and add has
    // nothing to work on.
    Select({a_});
    palette_->SelectionChanged(hs::selection::ActiveSelection());
    EXPECT_FALSE(panel.GetAddButton().isEnabled()) << "no EI shown yet";

    // No further selection change is reported here: the palette has to remember that frames are
    // selected and apply it to the EI picked later.
    palette_->ItemSelected(editable.Get());
    EXPECT_TRUE(panel.GetAddButton().isEnabled());
    EXPECT_TRUE(panel.GetRemoveButton().isEnabled());
    palette_->ItemSelected(readOnly.Get());
    EXPECT_FALSE(panel.GetAddButton().isEnabled());

    // The reverse check: the same editable EI that enabled add before must not do so once the
    // frames are gone. Both conditions are needed, whichever comes last.
    Select({});
    palette_->SelectionChanged(hs::selection::ActiveSelection());
    palette_->ItemSelected(editable.Get());
    EXPECT_FALSE(panel.GetAddButton().isEnabled()) << "no frames selected";
}

TEST_F(ZelContentPaletteDocumentTest, UnassigningALayoutSelectionGoesToTheItemSuite)
{
    Select({a_});
    // The same list goes to both selections, so the layout selection and the suite agree on the
    // frame to unassign.
    hs::SetLayoutSelection(items_->selected);
    // A result of 0 together with exactly one call on the suite shows that the work was handed
    // over once and its success reported back.
    EXPECT_EQ(palette_->UnassignSelection(), 0);
    EXPECT_EQ(items_->unassigned, 1);
}

} // namespace
