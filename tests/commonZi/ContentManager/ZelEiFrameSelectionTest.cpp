// The frame helpers that work on the active selection through the model's selection suites,
// installed as recording fakes (or small answering suites) on the host's abstract selection.

#include "commonZi/ContentManager/ZelEiFrameUtils.h"

#include "WorkspaceFake.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiPageItem.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeKelItemSuite.h"
#include "testing/model/FakeVyKelTextSuite.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Calls = std::vector<RecordedCall>;

// An item suite that answers what the layout selection holds; on an empty selection it also
// leaves the global error that the abstract suite's dispatch leaves within its sequence.
class ListingItemSuite final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    explicit ListingItemSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void GetSelectedItems(hs::UIDList& items) override { items = selected; }
    // The result reads the other way round from the name: kSuccess means that something is
    // selected, and 1 that nothing is. Code that goes on after an empty answer must also clear the
    // global error, or later commands are affected.
    hs::ErrorCode IsSelectionEmpty() override
    {
        if (!selected.IsEmpty())
            return hs::kSuccess;
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kFailure);
        return static_cast<hs::ErrorCode>(1);
    }
    // From here on the overrides only make the class concrete. They do nothing or give a neutral
    // answer, since the selected frames are found through the two methods above.
    void CheckSelectionFree(bool&) override {}
    hs::bool16 IsItemPairSelected() override { return 0; }
    hs::bool16 SelectionHasMarkedItem() override { return 0; }
    hs::bool16 IsSingleFreeItem() override { return 0; }
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo&) override { return hs::kSuccess; }
    void GetSelectedItemInfo(KelTagCajaInfo&) override {}
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                             hs::int32, KelXMLContent*) override
    {
        return hs::kSuccess;
    }
    hs::ErrorCode UnassignItem(const hs::UIDRef&) override { return hs::kSuccess; }
    hs::ErrorCode UnassignSelectedItem() override { return hs::kSuccess; }
    void GetSelectedStories(hs::UIDList&) override {}
    void ApplyConfiguredObjectAction() override {}

    // Set directly by the test, and handed out in the same order.
    hs::UIDList selected;
};

// A text suite whose selected text lies in the given frame (null: none).
class FrameTextSuite final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit FrameTextSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Reports success even when the frame is null, so the caller has to look at the reference
    // itself and not just at the result.
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override
    {
        frames = frame;
        return hs::kSuccess;
    }
    hs::ErrorCode SelectionHasTags() const override { return hs::kSuccess; }
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr*) override { return hs::kSuccess; }
    hs::ErrorCode GetSelectionTagInfo(KelTagInfo&) override { return hs::kSuccess; }
    hs::ErrorCode CheckSelectionTagRuns() override { return hs::kSuccess; }
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                          KelXMLContent*) override
    {
        return hs::kSuccess;
    }
    hs::ErrorCode IsCaret() override { return hs::kSuccess; }
    hs::bool16 HasTextSelection() const override { return 0; }
    hs::ErrorCode InsertTextAtSelection(hs::WideString, KelTextFormatData&, bool) override { return hs::kSuccess; }
    hs::bool16 CheckCaretState() const override { return 0; }
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32) override { return hs::kSuccess; }

    // A null reference until a test sets it, which stands for no selected text.
    hs::UIDRef frame;
};

// A document with the frames A and B and a text frame T showing a story.
class EiSelectionTest : public ::testing::Test
{
protected:
    EiSelectionTest() : text_(builder_)
    {
        const hs::UID spread = builder_.GetSpreads().front();
        a_ = builder_.AddFrame(spread, {10, 10, 60, 60});
        b_ = builder_.AddFrame(spread, {70, 10, 120, 60});
        t_ = text_.AddTextFrame(spread, {10, 100, 200, 200});
        // The first six characters spell "Tagged", the range that the text selection test picks.
        text_.Insert(text_.StoryOf(t_), 0, "Tagged text");
    }

    // Installs the suite on the abstract selection and answers the front document's instance.
    template <class Suite> Suite* OnSelection()
    {
        // The suite has to be installed before the selection is asked for it. If that fails, the
        // null result is caught by the ASSERT_TRUE in the tests.
        if (!hs::InstallAddIn(hs::kAbstractSelectionBoss, Suite::kDefaultIID,
                              [](hs::IPMUnknown* boss) { return new Suite(boss); }))
            return nullptr;
        // The smart pointer gives up its reference on return, so the raw pointer handed out is
        // good only while the selection keeps its suite. Tests must not release it. The cast holds
        // because the factory above creates exactly this type for the interface id.
        const hs::InterfacePtr<hs::IPMUnknown> suite(hs::selection::ActiveSelection(), Suite::kDefaultIID);
        return static_cast<Suite*>(suite.get());
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // Keeps the given order, which the tests use to check that the selection's order survives.
    hs::UIDList List(const std::vector<hs::UID>& uids) const
    {
        hs::UIDList list(builder_.GetDataBase());
        for (hs::UID uid : uids)
            list.Append(uid);
        return list;
    }
    static std::string Uid(hs::UID uid) { return "uid:" + std::to_string(uid); }

    // Members are built in this order and destroyed in reverse: the host comes before the
    // document, and text_ needs a finished builder_.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    hs::UID a_ = 0, b_ = 0, t_ = 0;
};

TEST_F(EiSelectionTest, SelectedFramesComeFromTheItemSuiteElseFromTheTextSuite)
{
    ListingItemSuite* items = OnSelection<ListingItemSuite>();
    FrameTextSuite* text = OnSelection<FrameTextSuite>();
    ASSERT_TRUE(items && text);
    // Set before the layout case on purpose: both suites now have an answer, so getting b and a
    // there shows that the item suite goes first.
    text->frame = Ref(t_);

    // The reverse of the order of creation, so a sorted result would be noticed.
    items->selected = List({b_, a_});
    hs::UIDList frames;
    GetSelectedFrames(frames);
    EXPECT_EQ(frames.GetUIDs(), (std::vector<hs::UID>{b_, a_})) << "a layout selection";

    // An empty item selection makes the helper turn to the text suite, after the item suite has
    // left its global error behind.
    items->selected = hs::UIDList(builder_.GetDataBase());
    frames = hs::UIDList();
    GetSelectedFrames(frames);
    EXPECT_EQ(frames.GetUIDs(), (std::vector<hs::UID>{t_})) << "the frame of the selected text";
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << "no error left from the empty selection";
    // Deleting a frame is a real command, which a leftover global error would stop. Frame a is
    // gone afterwards, so the last case must not use it.
    EXPECT_TRUE(ZiDocument(builder_.GetDocument()).DeleteItems({ZiPageItem(Ref(a_))}));
    EXPECT_FALSE(builder_.GetDataBase()->IsValidUID(a_)) << "the next command still runs";

    // The text suite still answers kSuccess here, so an empty list shows that the null reference
    // was not appended.
    text->frame = hs::UIDRef();
    frames = hs::UIDList();
    GetSelectedFrames(frames);
    EXPECT_TRUE(frames.IsEmpty()) << "nothing selected";
}

TEST(EiSelectionWithoutDocument, NothingIsAskedWithoutAnActiveContext)
{
    // A host without any document, hence no fixture: the fixture's builder would create one.
    hs::TestHost host;
    FakeZelTagUtils* tags = InstallWorkspaceFake<FakeZelTagUtils>();
    ASSERT_TRUE(tags);
    hs::UIDList frames;
    GetSelectedFrames(frames);
    UnassignSelection();
    // Even a default page item in the list must not lead to a call on the tag utilities.
    UntagFrames({KelPageItem()});
    EXPECT_TRUE(frames.IsEmpty());
    EXPECT_TRUE(tags->Calls().empty());
}

TEST_F(EiSelectionTest, UnassigningATextSelectionRemovesItsTags)
{
    FakeKelItemSuite* items = OnSelection<FakeKelItemSuite>();
    // Both suites are installed so that the test can tell which one was asked; the item suite has
    // to stay without calls.
    FakeVyKelTextSuite* text = OnSelection<FakeVyKelTextSuite>();
    ASSERT_TRUE(items && text);
    // Selects "Tagged", characters 0 to 6 of the story shown by frame T.
    hs::SetTextSelection(Ref(text_.StoryOf(t_)), 0, 6);
    UnassignSelection();
    EXPECT_EQ(text->Names(), (std::vector<std::string>{"CheckSelectionTagRuns"}));
    EXPECT_TRUE(items->Calls().empty());
}

TEST_F(EiSelectionTest, UnassigningALayoutSelectionUnassignsItsItems)
{
    FakeKelItemSuite* items = OnSelection<FakeKelItemSuite>();
    ASSERT_TRUE(items);
    // With a layout selection the work goes to the item suite, which acts on the selected items
    // itself and is given no list.
    hs::SetLayoutSelection(List({a_}));
    UnassignSelection();
    EXPECT_EQ(items->Names(), (std::vector<std::string>{"UnassignSelectedItem"}));
}

TEST_F(EiSelectionTest, UntagFramesUnassignsEachFrameAndStripsTheTextOfTextFrames)
{
    FakeKelItemSuite* items = OnSelection<FakeKelItemSuite>();
    FakeZelTagUtils* tags = InstallWorkspaceFake<FakeZelTagUtils>();
    ASSERT_TRUE(items && tags);
    // The frames are passed in and nothing is selected, so each one is named in its own
    // UnassignItem call, in list order.
    UntagFrames({KelPageItem(Ref(a_)), KelPageItem(Ref(t_))});
    EXPECT_EQ(items->Calls(), (Calls{{"UnassignItem", {Uid(a_)}}, {"UnassignItem", {Uid(t_)}}}));
    // Frame a shows no text, so only T reaches the tag utilities, by the UID of the frame and not
    // of its story.
    EXPECT_EQ(tags->Calls(), (Calls{{"RemoveTagsFromTable", {Uid(t_)}}}));
}

}  // namespace
