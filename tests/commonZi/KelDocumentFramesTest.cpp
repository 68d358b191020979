// The document's frames as a whole: the per-EI map brought in step with the frames, check-out locks,
// detaching from the system, and the per-story commands.

#include "commonZi/KelDocument.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "commonZi/VyDocEiInfo.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/VyZiPageData.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/items/IPageItemAdornmentList.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/TextIDs.h"
#include "testing/model/FakeKelItemSuite.h"
#include "testing/model/FakeZelTagUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kel_document_frames_test
{

// The adornment that ApplyCheckoutLocks puts on a frame outside a group whose EI has the layout
// mark.
constexpr hs::ClassID kMovableAdornment{11445};

// A document of three 100-point pages: page 1 alone on the first spread, pages 2 and 3 side by
// side on the second. Server page ids 101-103, the pages' own EIs 40, 50 and 60; document id 7.
class KelDocumentFramesTest : public ::testing::Test
{
protected:
    // `text_` is built on `builder_`, so `builder_` has to stay declared before it: members are
    // initialised in declaration order.
    KelDocumentFramesTest() : text_(builder_)
    {
        InstallTestBlobs();
        utils_ = InstallWorkspaceFake<FakeModelUtils>();
        builder_.AddSpread(2);
        const std::vector<hs::UID> pages = builder_.GetPages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            VyZiPageData page(ZiPage(Ref(pages[i])));
            page.SetPageId(101 + static_cast<int>(i));
            page.SetEiId(40 + 10 * static_cast<int>(i));
        }
        // Until here `document_` is default-constructed; it is bound to the built document once
        // the pages carry their ids.
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(7);
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // Front and back name the first and second spread only while the document has exactly two
    // spreads.
    hs::UID FirstSpread() const { return builder_.GetSpreads().front(); }
    hs::UID SecondSpread() const { return builder_.GetSpreads().back(); }
    // A frame at x within the spread (page 2 starts at 0, page 3 at 100 on the second spread; a
    // negative x lies on the pasteboard), with the EI values and a box id.
    KelPageItem Frame(hs::UID spread, double x, int storedEiId, int eiType, int boxId = 1)
    {
        // The frame is 20 points wide and high. An x of 110 covers 110 to 130 and lies on page 3;
        // an x of -300 ends at -280, left of both pages.
        KelPageItem frame(Ref(builder_.AddFrame(spread, {x, 10, x + 20, 30})));
        Assign(frame, storedEiId, eiType, boxId);
        return frame;
    }
    // Separate from Frame() so that text frames, which come from the text builder, can be given
    // the same three values.
    static void Assign(KelPageItem& frame, int storedEiId, int eiType, int boxId = 1)
    {
        frame.SetEiId(storedEiId);
        frame.SetEiType(eiType);
        frame.SetBoxId(boxId);
    }
    const VyDocEiInfo* Entry(int eiId) const
    {
        const auto record = utils_->docData.find(VyZiDocData::RegistryKey(document_.GetUIDRef()));
        return record == utils_->docData.end() ? nullptr : record->second->FindEiInfo(eiId);
    }
    // Makes a map entry with neither check-out mark. SetEiInfo goes first because the type is then
    // set on the entry by its id.
    void AddEntry(int eiId, int type, int pageId)
    {
        document_.SetEiInfo(eiId, 0, pageId, false, false);
        document_.SetEiType(eiId, type);
    }

    hs::TestHost host_;
    hs::DocBuilder builder_{{100, 100, false, 1}};
    hs::TextBuilder text_;
    FakeModelUtils* utils_ = nullptr;
    KelDocument document_;
};

// One document holds all the cases and is scanned once, so the cases must use different EI ids to
// stay independent.
TEST_F(KelDocumentFramesTest, ScanRecordsLowestPageAndGivesFramesTheirPageEi)
{
    // The entry starts with page id 0, which has to count as "no page yet": taken as a number it
    // would be lower than any real page id, and the expected 102 could not come out.
    AddEntry(12, 3, 0);
    Frame(SecondSpread(), 110, 12, 3); // page 3 first
    Frame(SecondSpread(), 10, 12, 3);  // then page 2
    Frame(SecondSpread(), 40, 12, 3);  // page 2 again
    // Pasteboard-only EIs: the page id survives only for types 0 and 1.
    const std::vector<std::pair<int, int>> pasteboard = {{20, 0}, {21, 1}, {22, 5}, {23, -1}};
    // The frames all carry type 3 and only the entries differ in type, so it is the entry's type
    // that decides whether the page id survives. The page ids start as 920 to 923.
    for (const auto& [eiId, type] : pasteboard) {
        AddEntry(eiId, type, 900 + eiId);
        Frame(SecondSpread(), -300, eiId, 3);
    }
    // An entry without a frame loses its stale page id 555 and its layout mark state is false
    // after the scan.
    AddEntry(30, 3, 555); // no frame at all
    // EI, type and box id are all 0 here. The scan is expected to give the frame type 1, the EI 40
    // of page 1 and a fresh box id.
    KelPageItem withoutEi = Frame(FirstSpread(), 10, 0, 0, 0);
    // A frame of its page's EI (type 1) takes the page's EI, also without an entry; an inline frame
    // without EI is left alone but gets a box id.
    AddEntry(45, 3, 0);
    // At x 60 the frame lies on page 2, so its stored 45 gives way to 50. The next one, at 160,
    // lies on page 3 and goes from 77 to 60.
    KelPageItem pageEiFrame = Frame(SecondSpread(), 60, 45, 1);
    KelPageItem unknownPageEi = Frame(SecondSpread(), 160, 77, 1);
    const hs::UID story = text_.AddStory("ab");
    text_.AddTextFrame(SecondSpread(), {10, 50, 90, 90}, story);
    // The inline item wraps the frame, so the child is the one to inspect.
    KelPageItem inlineFrame(ZiPageItem(Ref(text_.AddInline(story, 1, {0, 0, 5, 5}))).GetFirstChildRef());
    // A text thread starting on page 1 whose second frame, on page 3, carries EI 14.
    AddEntry(14, 3, 0);
    const hs::UID thread = text_.AddStory("text");
    KelPageItem(Ref(text_.AddTextFrame(FirstSpread(), {10, 50, 90, 90}, thread))).SetBoxId(1);
    // Taken alone this frame would give page 3, id 103. The expected 101 shows that the position
    // of an EI in a thread is taken from the thread's first frame, even though that frame does not
    // carry the EI.
    KelPageItem second(Ref(text_.AddTextFrame(SecondSpread(), {110, 50, 190, 90}, thread)));
    Assign(second, 14, 3);
    // Read before the scan, so that a box id handed out by the scan can be recognised as higher
    // than those in use.
    const int lastBoxId = document_.GetLastBoxId();

    document_.UpdateEisFromFrames();

    EXPECT_EQ(document_.GetEiPageId(12), 102);
    // Pasteboard frames still count as in the layout. Types 0 and 1 keep 920 and 921, while types
    // 5 and -1 fall to 0.
    for (const auto& [eiId, type] : pasteboard) {
        EXPECT_TRUE(document_.IsEiInLayout(eiId)) << eiId;
        EXPECT_EQ(document_.GetEiPageId(eiId), type == 0 || type == 1 ? 900 + eiId : 0) << eiId;
    }
    EXPECT_FALSE(document_.IsEiInLayout(30));
    EXPECT_EQ(document_.GetEiPageId(30), 0);
    EXPECT_EQ(withoutEi.GetEiType(), 1);
    EXPECT_EQ(withoutEi.GetStoredEiId(), 40);
    EXPECT_GT(withoutEi.GetBoxId(), lastBoxId);
    EXPECT_EQ(pageEiFrame.GetStoredEiId(), 50);
    EXPECT_EQ(pageEiFrame.GetEiType(), 1);
    EXPECT_EQ(unknownPageEi.GetStoredEiId(), 60);
    // Unlike the frame without EI on page 1, the inline frame does not take over its page's EI or
    // type 1.
    EXPECT_EQ(inlineFrame.GetStoredEiId(), 0);
    EXPECT_EQ(inlineFrame.GetEiType(), 0);
    EXPECT_NE(inlineFrame.GetBoxId(), 0);
    EXPECT_EQ(document_.GetEiPageId(14), 101) << "the thread starts on page 1";
}

// The list scan updates the entries of the frames it is given and leaves the others alone, whereas
// the full scan works on the whole map.
TEST_F(KelDocumentFramesTest, ScanOfAFrameListKeepsTheOtherMarks)
{
    AddEntry(12, 3, 0);
    AddEntry(13, 3, 0);
    AddEntry(30, 3, 555);
    KelPageItem first = Frame(SecondSpread(), 110, 12, 3);
    KelPageItem second = Frame(SecondSpread(), 10, 13, 3, 0);
    Frame(FirstSpread(), 10, 30, 3);
    // A full scan first, so that the entries start out marked as in the layout.
    document_.UpdateEisFromFrames();
    ASSERT_TRUE(document_.IsEiInLayout(30));
    // Disturbs two entries by hand. EI 12 is in the list and must get its mark back; EI 30 is not
    // and must keep the wrong page id 555, where a full scan would write 101. begin() will do
    // because the fixture has a single document.
    utils_->docData.begin()->second->FindEiInfo(12)->SetInLayout(false);
    utils_->docData.begin()->second->FindEiInfo(30)->SetPageId(555);

    document_.UpdateEisFromFrameList({first, second});

    EXPECT_TRUE(document_.IsEiInLayout(12));
    // The frame at x 110 is on page 3 and the one at 10 on page 2, hence 103 and 102.
    EXPECT_EQ(document_.GetEiPageId(12), 103);
    EXPECT_EQ(document_.GetEiPageId(13), 102);
    EXPECT_TRUE(document_.IsEiInLayout(30)) << "not reset";
    EXPECT_EQ(document_.GetEiPageId(30), 555);
    EXPECT_NE(second.GetBoxId(), 0);
}

// A default-constructed KelDocument has no document behind it. Both scans must return without
// touching frames, even when the list holds a real one.
TEST_F(KelDocumentFramesTest, ScanWithoutSystemDataChangesNothing)
{
    KelPageItem frame = Frame(SecondSpread(), 10, 0, 0, 0);
    KelDocument().UpdateEisFromFrames();
    KelDocument().UpdateEisFromFrameList({frame});
    EXPECT_EQ(frame.GetEiType(), 0);
    EXPECT_EQ(frame.GetBoxId(), 0);
}

// Check-out locks: the map entry of EI 5 × where its frame lies.
enum class Entry { kNone, kLayout, kContent, kBoth };
// The expectations treat a master frame like a top-level one; only the grouped frame differs, as
// it gets neither a position lock nor the adornment.
enum class Place { kTopLevel, kInGroup, kMaster };

struct LockRow {
    Entry entry;
    Place place;
};

class KelDocumentLocksTest : public KelDocumentFramesTest, public ::testing::WithParamInterface<LockRow>
{
};

// Two marks drive three results. Without the layout mark the frame's position is locked, with it
// the frame gets the adornment, both only outside a group. Without the content mark the frame is
// edit-locked, wherever it lies. For a grouped frame with only the content mark, nothing is locked
// and no adornment appears.
TEST_P(KelDocumentLocksTest, LocksFollowTheCheckOutMarks)
{
    const LockRow& row = GetParam();
    // With kNone the map has no entry for EI 5, and the frame is expected to be treated as not
    // checked out at all.
    if (row.entry != Entry::kNone)
        document_.SetEiInfo(5, 0, 0, row.entry != Entry::kLayout, row.entry != Entry::kContent);
    hs::UID uid = hs::kInvalidUID;
    if (row.place == Place::kMaster) {
        uid = builder_.AddFrame(builder_.GetMasterSpreads().front(), {10, 10, 20, 20});
    } else {
        uid = builder_.AddFrame(SecondSpread(), {10, 10, 20, 20});
        // The grouped frame is made on the spread first and then put into a group with a second
        // frame, so `uid` still names the frame under test.
        if (row.place == Place::kInGroup)
            builder_.AddGroup({uid, builder_.AddFrame(SecondSpread(), {30, 10, 40, 20})});
    }
    KelPageItem frame(Ref(uid));
    Assign(frame, 5, 3);
    KelPageItem plain = Frame(SecondSpread(), 50, 0, 0);
    // Starts the frame without EI locked in both ways, so the outcome shows which lock the call
    // resets: the edit lock is cleared and the position lock stays.
    hs::InterfacePtr<hs::IItemLock>(plain.GetUIDRef(), hs::IID_IITEMLOCK)->SetLocked(hs::kTrue);
    plain.SetEditLocked(true);

    document_.ApplyCheckoutLocks();
    // The second run must change nothing. If it added the adornment again, the journal would hold
    // two lines instead of one.
    document_.ApplyCheckoutLocks();

    const bool layout = row.entry == Entry::kLayout || row.entry == Entry::kBoth;
    const bool content = row.entry == Entry::kContent || row.entry == Entry::kBoth;
    const bool topLevel = row.place != Place::kInGroup;
    const hs::InterfacePtr<hs::IItemLock> lock(frame.GetUIDRef(), hs::IID_IITEMLOCK);
    EXPECT_EQ(lock->IsLocked() != hs::kFalse, topLevel && !layout);
    EXPECT_EQ(frame.IsEditLocked(), !content);
    const hs::InterfacePtr<hs::IPageItemAdornmentList> adornments(frame.GetUIDRef(), hs::IID_IPAGEITEMADORNMENTLIST);
    EXPECT_EQ(adornments->HasAdornment(kMovableAdornment, 0x3fff) != hs::kFalse, topLevel && layout);
    const std::vector<std::string> changes = host_.GetJournal().Texts("adornment");
    EXPECT_EQ(changes.size(), topLevel && layout ? 1u : 0u) << "added once, never removed when absent";
    EXPECT_NE(hs::InterfacePtr<hs::IItemLock>(plain.GetUIDRef(), hs::IID_IITEMLOCK)->IsLocked(), hs::kFalse)
        << "position of a frame without EI untouched";
    EXPECT_FALSE(plain.IsEditLocked()) << "a frame without EI is edit-unlocked";
}

// The full product of four entries and three places, twelve rows, so a new enumerator has to be
// added to these lists to be tested.
std::vector<LockRow> AllLockRows()
{
    std::vector<LockRow> rows;
    for (Entry entry : {Entry::kNone, Entry::kLayout, Entry::kContent, Entry::kBoth})
        for (Place place : {Place::kTopLevel, Place::kInGroup, Place::kMaster})
            rows.push_back({entry, place});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EntryTimesPlace, KelDocumentLocksTest, ::testing::ValuesIn(AllLockRows()));

TEST_F(KelDocumentFramesTest, LayoutMarkLostRemovesTheAdornment)
{
    // With both marks set, the first run adds the adornment and leaves the frame movable.
    document_.SetEiInfo(5, 0, 0, true, true);
    KelPageItem frame = Frame(SecondSpread(), 10, 5, 3);
    document_.ApplyCheckoutLocks();
    // Takes the layout mark away, so the next run has to remove the adornment and lock the
    // position.
    document_.SetEiLayoutCheckout(5, false, false);
    document_.ApplyCheckoutLocks();
    const hs::InterfacePtr<hs::IPageItemAdornmentList> adornments(frame.GetUIDRef(), hs::IID_IPAGEITEMADORNMENTLIST);
    EXPECT_EQ(adornments->HasAdornment(kMovableAdornment, 0x3fff), hs::kFalse);
    EXPECT_NE(hs::InterfacePtr<hs::IItemLock>(frame.GetUIDRef(), hs::IID_IITEMLOCK)->IsLocked(), hs::kFalse);
    // One line for adding and one for removing.
    EXPECT_EQ(host_.GetJournal().Texts("adornment").size(), 2u);
}

TEST_F(KelDocumentFramesTest, DetachSelectionWithoutSelectionAnswersFalse)
{
    KelPageItem frame = Frame(SecondSpread(), 10, 12, 3);
    // An empty list clears the selection, leaving no frame from which an EI could be found.
    hs::SetLayoutSelection(hs::UIDList(builder_.GetDataBase()));
    EXPECT_FALSE(document_.DetachSelectionFromEi(true));
    EXPECT_EQ(frame.GetStoredEiId(), 12);
}

// Detaching reaches beyond the selection: frames of the same thread with the selected frame's EI
// go too, while a frame of the thread with another EI stays attached.
TEST_F(KelDocumentFramesTest, DetachSelectionTakesTheThreadOutOfTheSelectedFramesEi)
{
    // The fake suite has to be installed before the active selection is asked for it below.
    ASSERT_TRUE(hs::InstallAddIn(hs::kAbstractSelectionBoss, FakeKelItemSuite::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new FakeKelItemSuite(boss); }));
    ASSERT_NE(InstallWorkspaceFake<FakeZelTagUtils>(), nullptr);
    const hs::InterfacePtr<IKelItemSuite> suite(hs::selection::ActiveSelection(), IKelItemSuite::kDefaultIID);
    // The cast holds because the factory above creates a FakeKelItemSuite for this interface id.
    auto* items = static_cast<FakeKelItemSuite*>(suite.get());
    // A three-frame thread: the first two of EI 12, the third of EI 13; the second is selected.
    const hs::UID story = text_.AddStory("threaded");
    std::vector<KelPageItem> thread;
    for (const double x : {10.0, 110.0, 150.0}) {
        thread.emplace_back(Ref(text_.AddTextFrame(SecondSpread(), {x, 10, x + 30, 40}, story)));
        // The size is read after the append, so it is 1, 2 and 3 in turn, which gives EI 12, 12
        // and 13. The preview name and snapshot are filled so that their clearing can be seen.
        Assign(thread.back(), thread.size() < 3 ? 12 : 13, 3);
        thread.back().SetPreviewName(L"p.png");
        thread.back().SetPreviewSnapshot("pixels");
    }
    hs::UIDList selected(builder_.GetDataBase());
    // Only the middle frame is selected. The first one must be found through the thread.
    selected.Append(thread[1].GetUIDRef().GetUID());
    hs::SetLayoutSelection(selected);

    EXPECT_TRUE(document_.DetachSelectionFromEi(false));

    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(thread[i].GetStoredEiId(), 0) << i;
        EXPECT_EQ(thread[i].GetEiType(), 0) << i;
        EXPECT_EQ(thread[i].GetPreviewName(), L"") << i;
        EXPECT_EQ(thread[i].GetPreviewSnapshot(), "") << i;
    }
    EXPECT_EQ(thread[2].GetStoredEiId(), 13);
    EXPECT_EQ(thread[2].GetPreviewName(), L"p.png");
    // Collects the unassign calls in the order made. The comparison of whole vectors demands the
    // first frame before the second and no call for the third.
    std::vector<std::string> unassigned;
    for (const RecordedCall& call : items->Calls())
        if (call.name == "UnassignItem")
            unassigned.push_back(call.arguments.front());
    EXPECT_EQ(unassigned, (std::vector<std::string>{"uid:" + std::to_string(thread[0].GetUIDRef().GetUID()),
                                                    "uid:" + std::to_string(thread[1].GetUIDRef().GetUID())}));
}

TEST_F(KelDocumentFramesTest, StoryCommandsNameTheStories)
{
    const hs::UID first = text_.AddStory("a");
    const hs::UID second = text_.AddStory("b");
    // Drops what adding the stories recorded, so that the counts cover just the two calls that
    // follow.
    host_.GetJournal().Clear();
    document_.RunCommandOnEachStory();
    document_.RunStoriesFlagCommand(true);
    const std::vector<std::string> commands = host_.GetJournal().Texts("command");
    // Counts the lines containing the given text, since a journal line may hold more than the
    // command's number.
    const auto count = [&commands](const std::string& part) {
        return std::count_if(commands.begin(), commands.end(),
                             [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // With two stories, at least two commands of the first kind are needed and one of the second
    // is enough. Lower bounds leave room for further stories in the document.
    EXPECT_GE(count("0xA474"), 2) << ::testing::PrintToString(commands);
    EXPECT_GE(count("0xA415"), 1) << ::testing::PrintToString(commands);
    (void)first;
    (void)second;
}

} // namespace kel_document_frames_test
