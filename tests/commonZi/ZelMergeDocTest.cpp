// Merging into an open document: the editor-file merge through the installed content merger, and
// the state every merge gives back, also when it is left by an exception.

#include "commonZi/ZelMergeDoc.h"

#include "FakeModelUtils.h"
#include "RecordingContentMerger.h"
#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "KelTestBlobs.h"
#include "common/VyException.h"
#include "commonZi/IZelContentMerger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CObserver.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/scrap/ScrapIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace zel_merge_doc_test
{

// Runs merges on a document built in a fake host and checks two things: what the merge did, and
// whether the state around it came back. The shared fixture holds the open document, the fake
// utilities with the merging flag and observer lock, and a record that an installed merger fills
// from inside the merge. Editor-file tests install that merger, while document-to-document tests
// build a second document and make the host refuse a command or an interface throw. Parameterized
// tests set the prior state first, run the merge, then compare with the same parameter.
constexpr hs::PMIID kDocObserverIID{0xC1A2E};

// What the merger was given, and what it saw from inside MakeMerge.
struct MergerCalls : ContentMergerCalls {
    // These three start at the opposite of what a merge should show, so a merger that never ran
    // fails the checks instead of passing on defaults.
    bool mergingDuringMerge = false;
    bool lockedDuringMerge = false;
    bool observerEnabledDuringMerge = true;
};

class ZelMergeDocTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the builder's document exists. Items
    // 11, 12 and 13 cover the first flag alone, the second alone and both. Item 14, used by a
    // later test, is deliberately absent.
    ZelMergeDocTest()
    {
        InstallTestBlobs();
        utils_ = InstallWorkspaceFake<FakeModelUtils>();
        // Puts a plain observer on the document boss under the test's own id, so a test can switch
        // it off and on and look it up again by the same id.
        hs::InstallAddIn(hs::kDocBoss, kDocObserverIID,
                         [](hs::IPMUnknown* boss) { return new hs::CObserver(boss, kDocObserverIID); });
        document_ = KelDocument(builder_.GetDocument());
        document_.SetDocumentId(7);
        document_.SetEiInfo(11, 0, 0, true, false);
        document_.SetEiInfo(12, 0, 0, false, true);
        document_.SetEiInfo(13, 0, 0, true, true);
    }
    // The installed factory captures this fixture or a test's locals, so it is dropped here,
    // before the members it points to are destroyed and before the next test starts.
    ~ZelMergeDocTest() override { SetContentMergerFactory(nullptr); }

    void InstallMerger(bool throws)
    {
        // The factory runs when the merge asks for a merger, and the inner callback runs when that
        // merger is used. The samples are therefore taken in the middle of the merge, not when the
        // test installs it.
        SetContentMergerFactory([this, throws](KelDocument& document) {
            // The reference is copied into the callback, which then needs nothing from the
            // factory's document parameter when it looks up the observer.
            const hs::UIDRef ref = document.GetUIDRef();
            return std::make_unique<RecordingContentMerger>(calls_, [this, throws, ref](const std::wstring&) {
                calls_.mergingDuringMerge = utils_->merging;
                calls_.lockedDuringMerge = utils_->observerLocked;
                calls_.observerEnabledDuringMerge =
                    hs::InterfacePtr<hs::IObserver>(ref, kDocObserverIID)->IsEnabled() != hs::kFalse;
                // The throw comes after the three samples, so a test of the failing path can still
                // check what the state was during the merge.
                if (throws)
                    throw std::runtime_error("merge refused by the test");
                return true;
            });
        });
    }
    hs::InterfacePtr<hs::IObserver> Observer() const
    {
        return hs::InterfacePtr<hs::IObserver>(document_.GetUIDRef(), kDocObserverIID);
    }

    // Declaration order matters: the host is built before the builder and document that use it,
    // and destroyed after them.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    // A plain pointer to the installed fake, through which the tests set and read the merging flag
    // and the observer lock.
    FakeModelUtils* utils_ = nullptr;
    KelDocument document_;
    MergerCalls calls_;
};

TEST_F(ZelMergeDocTest, EditorFileGoesToTheMergerWithContentCheckOutsAndOptions)
{
    InstallMerger(false);
    ZelMergeDoc merge;
    merge.SetMergeOptions(true, L"engine");

    EXPECT_TRUE(merge.MergeEditorFile(L"/repo/Temp/doc.xml", document_));

    EXPECT_EQ(calls_.paths, (std::vector<std::wstring>{L"/repo/Temp/doc.xml"}));
    // Item 12 is missing because only its second flag is set; 11 and 13 have the first one, which
    // marks the content check-out.
    EXPECT_EQ(calls_.eiIds, (std::set<int>{11, 13}));
    EXPECT_TRUE(calls_.adjustments.empty());
    // The flag and the text are the two values given to SetMergeOptions, passed through to the
    // merger unchanged.
    EXPECT_TRUE(calls_.flag);
    EXPECT_EQ(calls_.text, L"engine");
    EXPECT_TRUE(calls_.mergingDuringMerge);
    EXPECT_TRUE(calls_.lockedDuringMerge);
    EXPECT_FALSE(calls_.observerEnabledDuringMerge);
}

// The editor-file merge lifts every frame's locks while it writes, then gives each frame that was
// there its own locks back (a band on the master, a frame on the pasteboard the user locked, the
// check-out's locks of the item frames), and a frame the merge made takes the check-out's locks.
TEST_F(ZelMergeDocTest, AnEditorFileMergeGivesEveryFrameItsOwnLocksBack)
{
    const hs::UID spread = builder_.GetSpreads().front();
    // Makes a frame 50 wide and 40 high at the given top, so top 100 covers 100 to 140. Item id 0
    // stands for a frame that belongs to no item.
    const auto frame = [this](hs::UID inSpread, double top, std::int32_t ei, bool positionLocked) {
        KelPageItem item(hs::UIDRef(builder_.GetDataBase(), builder_.AddFrame(inSpread, {10, top, 60, top + 40})));
        item.SetEiId(ei);
        item.SetPositionLocked(positionLocked);
        return item;
    };
    // The order is fixed: frames[3] below means item 11, and the expected lists name the frames in
    // this same order.
    std::vector<std::pair<std::string, KelPageItem>> frames = {
        {"band on the master", frame(builder_.GetMasterSpreads().front(), 10, 0, true)},
        {"pasteboard frame", frame(spread, -300, 0, true)},
        {"free frame", frame(spread, 100, 0, false)},
        {"item 11, unlocked by its user", frame(spread, 200, 11, true)},
        {"item 13, all checked out", frame(spread, 300, 13, false)},
        {"item 14, not in the document's items", frame(spread, 400, 14, true)},
    };
    document_.ApplyCheckoutLocks();
    // Item 11 is made position-locked and unlocked only after the check-out locks were applied.
    // Its state is thus one set by hand, which the merge has to remember rather than work out from
    // the check-out.
    frames[3].second.SetPositionLocked(false);
    // Writes each frame as its name plus a suffix for each lock it has, so a bare name means
    // neither lock is set and a failure shows which frame differs.
    const auto locks = [&frames] {
        std::vector<std::string> states;
        for (const auto& [name, item] : frames)
            states.push_back(name + (item.IsPositionLocked() ? " position-locked" : "") +
                             (item.IsEditLocked() ? " edit-locked" : ""));
        return states;
    };
    const std::vector<std::string> before = locks();
    std::vector<std::string> during;
    SetContentMergerFactory([&](KelDocument&) {
        return std::make_unique<RecordingContentMerger>(calls_, [&](const std::wstring&) {
            // The snapshot is taken before the new frame is added, so it holds the six original
            // frames only.
            during = locks();
            // Made with no position lock and for item 12, so any lock found on it afterwards was
            // given by the merge.
            frames.emplace_back("made by the merge, item 12", frame(spread, 500, 12, false));
            return true;
        });
    });

    EXPECT_TRUE(ZelMergeDoc().MergeEditorFile(L"/repo/Temp/doc.zele", document_));

    EXPECT_EQ(during, (std::vector<std::string>{"band on the master", "pasteboard frame", "free frame",
                                                "item 11, unlocked by its user", "item 13, all checked out",
                                                "item 14, not in the document's items"}));
    std::vector<std::string> expected = before;
    // Item 12 has only the second flag set, so its new frame ends edit-locked but free to move.
    expected.push_back("made by the merge, item 12 edit-locked");
    EXPECT_EQ(locks(), expected);
    // Pins the starting state as well. Without it, the comparison with the earlier snapshot would
    // also pass if no frame had been locked to begin with.
    EXPECT_EQ(before, (std::vector<std::string>{"band on the master position-locked",
                                                "pasteboard frame position-locked", "free frame",
                                                "item 11, unlocked by its user",
                                                "item 13, all checked out",
                                                "item 14, not in the document's items position-locked edit-locked"}));
}

TEST_F(ZelMergeDocTest, WithoutInstalledMergerTheEditorFileMergeReadsTheFile)
{
    // The default merger: a file that is not there is an invalid file, not a merge.
    try {
        ZelMergeDoc().MergeEditorFile(L"/repo/Temp/doc.xml", document_);
        ADD_FAILURE() << "no exception";
    } catch (const VyException& caught) {
        EXPECT_EQ(caught.GetMessage(), "Invalid file: /repo/Temp/doc.xml");
    }
    // No path was recorded, so the file went to the default merger and not to a recording one left
    // from another test.
    EXPECT_TRUE(calls_.paths.empty());
    EXPECT_FALSE(utils_->merging);
    EXPECT_FALSE(utils_->observerLocked);
}

// Prior states of the merging flag, the lock and the observer, each given back.
struct PriorState {
    bool merging;
    bool locked;
    bool observerEnabled;
};

// Adds only the parameter; the tests on this fixture each run once for every prior state listed in
// the instantiation.
class ZelMergeDocRestoreTest : public ZelMergeDocTest, public ::testing::WithParamInterface<PriorState>
{
};

TEST_P(ZelMergeDocRestoreTest, AThrowingMergerLeavesTheStateAsItWas)
{
    InstallMerger(true);
    utils_->merging = GetParam().merging;
    utils_->observerLocked = GetParam().locked;
    Observer()->SetEnabled(GetParam().observerEnabled ? hs::kTrue : hs::kFalse);

    // The merger's own exception type has to come through, so the caller sees the original error
    // and not a false result.
    EXPECT_THROW(ZelMergeDoc().MergeEditorFile(L"/repo/Temp/doc.xml", document_), std::runtime_error);

    // Shows that the merger was reached before it threw. This tells most in the row where the flag
    // was false beforehand.
    EXPECT_TRUE(calls_.mergingDuringMerge);
    EXPECT_EQ(utils_->merging, GetParam().merging);
    EXPECT_EQ(utils_->observerLocked, GetParam().locked);
    EXPECT_EQ(Observer()->IsEnabled() != hs::kFalse, GetParam().observerEnabled);
}

// The two rows are exact opposites. A merge that simply cleared the flag and lock and enabled the
// observer at its end would pass the first row and fail the second.
INSTANTIATE_TEST_SUITE_P(States, ZelMergeDocRestoreTest,
                         ::testing::Values(PriorState{false, false, true}, PriorState{true, true, false}));

TEST_F(ZelMergeDocTest, MergeDocumentsTakesTheNewerVersionAndRestoresTheState)
{
    // A second document with the same id 7 and the higher version, 5 against 4, so the open one
    // should end at 5.
    hs::DocBuilder newerBuilder;
    KelDocument newer(newerBuilder.GetDocument());
    newer.SetDocumentId(7);
    newer.SetVersion(5);
    document_.SetVersion(4);

    EXPECT_TRUE(ZelMergeDoc().MergeDocuments(newer, document_));

    EXPECT_EQ(document_.GetVersion(), 5);
    EXPECT_FALSE(utils_->merging);
    EXPECT_FALSE(utils_->observerLocked);
    EXPECT_NE(Observer()->IsEnabled(), hs::kFalse);
}

// A delete the host refuses inside the frame merge: the merge runs to its end and gives every
// state back, with no command sequence left open.
TEST_P(ZelMergeDocRestoreTest, AFailingHostCommandInTheFrameMergeLeavesTheStateAsItWas)
{
    hs::DocBuilder newerBuilder;
    KelDocument newer(newerBuilder.GetDocument());
    hs::TextBuilder targetText(builder_);
    hs::TextBuilder newerText(newerBuilder);
    // Builds the same frame in both documents: page id 101, item 21, box 1. Only the left edge
    // differs, 10 in the open document and 300 in the newer one, so the position later tells which
    // frame is left.
    for (auto [builder, text, x] : {std::tuple{&builder_, &targetText, 10.0}, std::tuple{&newerBuilder, &newerText, 300.0}}) {
        VyZiPageData(ZiPage(hs::UIDRef(builder->GetDataBase(), builder->GetPages().front()))).SetPageId(101);
        KelPageItem frame(hs::UIDRef(builder->GetDataBase(),
                                     text->AddTextFrame(builder->GetSpreads().front(), {x, 100, x + 100, 150}, text->AddStory("t"))));
        frame.SetEiId(21);
        frame.SetBoxId(1);
    }
    newer.SetVersion(5);
    utils_->merging = GetParam().merging;
    utils_->observerLocked = GetParam().locked;
    Observer()->SetEnabled(GetParam().observerEnabled ? hs::kTrue : hs::kFalse);
    const hs::InterfacePtr<hs::IObserver> newerObserver(newer.GetUIDRef(), kDocObserverIID);
    // The newer document's observer starts in the opposite state to the open one's, so mixing up
    // the two saved states, or restoring one value to both, would be noticed.
    newerObserver->SetEnabled(GetParam().observerEnabled ? hs::kFalse : hs::kTrue);
    // Set after both documents are built, so the refusal meets the merge's deletes and not the
    // setup.
    hs::Host::Get()->GetFaults().FailCommandClass(hs::kDeleteCmdBoss);

    EXPECT_FALSE(ZelMergeDoc().MergeDocuments(newer, document_));

    EXPECT_EQ(utils_->merging, GetParam().merging);
    EXPECT_EQ(utils_->observerLocked, GetParam().locked);
    EXPECT_EQ(Observer()->IsEnabled() != hs::kFalse, GetParam().observerEnabled);
    EXPECT_EQ(newerObserver->IsEnabled() != hs::kFalse, !GetParam().observerEnabled);
    EXPECT_FALSE(hs::Host::Get()->GetCommands().IsRecording());
    // The refused delete keeps the old frame, and no copy is left beside it.
    std::vector<KelPageItem> frames;
    document_.GetPageItems(frames, true, false, true, false);
    // An assertion that stops the test, because the next line indexes the first frame.
    ASSERT_EQ(frames.size(), 1u);
    // Left edge 10 is the open document's own frame; 300 would be the copy from the newer one.
    EXPECT_EQ(frames[0].GetTransformedBounds().Left(), 10);
}

// A spread's annotation layer that cannot be read.
class BrokenAnnotations final : public hs::CPMUnknown<IVyAnnotDataPersist>
{
public:
    explicit BrokenAnnotations(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    // Nothing fails when the object is made; the exception starts when the merge asks for the
    // layer, which is inside the guarded part.
    VyAnnotLayer* GetAnnotLayer() override { throw std::runtime_error("annotations unreadable"); }
    void MarkDirty() override {}
    void ReadWrite(hs::IPMStream*, hs::ImplementationID) override {}
};

TEST_P(ZelMergeDocRestoreTest, AnExceptionInsideTheMergeReachesTheCallerWithTheStateGivenBack)
{
    // Installed before the newer document is built, and for spreads in general rather than for one
    // document.
    hs::InstallAddIn(hs::kSpreadBoss, IVyAnnotDataPersist::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new BrokenAnnotations(boss); });
    hs::DocBuilder newerBuilder;
    KelDocument newer(newerBuilder.GetDocument());
    newer.SetVersion(5);
    document_.SetVersion(4);
    utils_->merging = GetParam().merging;
    utils_->observerLocked = GetParam().locked;
    Observer()->SetEnabled(GetParam().observerEnabled ? hs::kTrue : hs::kFalse);

    EXPECT_THROW(ZelMergeDoc().MergeDocuments(newer, document_), std::runtime_error);

    EXPECT_EQ(utils_->merging, GetParam().merging);
    EXPECT_EQ(utils_->observerLocked, GetParam().locked);
    EXPECT_EQ(Observer()->IsEnabled() != hs::kFalse, GetParam().observerEnabled);
    EXPECT_FALSE(hs::Host::Get()->GetCommands().IsRecording());
    // The version is still 4, so the newer number must not be taken over before the step that can
    // throw.
    EXPECT_EQ(document_.GetVersion(), 4);
}

// A command of the frame merge that the host refuses (none, the delete of the target's frame, the
// unthreading or threading of the copied thread, the paste of the copies): the merge's commands are undone, so the open
// document keeps its frames and its version, and the merge answers false.
struct RefusedCommand {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Class id 0 means that no command is refused, which makes that row the successful
    // counterpart.
    hs::ClassID command;
};

class ZelMergeDocRefusedTest : public ZelMergeDocTest, public ::testing::WithParamInterface<RefusedCommand>
{
};

TEST_P(ZelMergeDocRefusedTest, ARefusedFrameMergeKeepsTheOpenVersion)
{
    hs::DocBuilder newerBuilder;
    KelDocument newer(newerBuilder.GetDocument());
    hs::TextBuilder targetText(builder_);
    hs::TextBuilder newerText(newerBuilder);
    // Takes the story as an argument so that two frames can be given the same one and form a
    // thread.
    const auto addFrame = [](hs::DocBuilder& builder, hs::TextBuilder& text, double x, hs::UID story, int boxId) {
        KelPageItem frame(
            hs::UIDRef(builder.GetDataBase(), text.AddTextFrame(builder.GetSpreads().front(), {x, 100, x + 100, 150}, story)));
        frame.SetEiId(21);
        frame.SetBoxId(boxId);
    };
    for (hs::DocBuilder* builder : {&builder_, &newerBuilder})
        VyZiPageData(ZiPage(hs::UIDRef(builder->GetDataBase(), builder->GetPages().front()))).SetPageId(101);
    addFrame(builder_, targetText, 10, targetText.AddStory("old"), 1);
    const hs::UID story = newerText.AddStory("new text");
    // The newer document has one story running through boxes 1 and 2, while the open one has box 1
    // only. The merge must then delete a frame and bring over a thread, which gives each listed
    // command a chance to be refused.
    addFrame(newerBuilder, newerText, 300, story, 1);
    addFrame(newerBuilder, newerText, 450, story, 2);
    document_.SetVersion(4);
    newer.SetVersion(5);
    const bool refused = GetParam().command != hs::ClassID{0};
    // The fault is set last, so the frames above are built without it.
    if (refused)
        hs::Host::Get()->GetFaults().FailCommandClass(GetParam().command);

    EXPECT_EQ(ZelMergeDoc().MergeDocuments(newer, document_), !refused);

    EXPECT_EQ(document_.GetVersion(), refused ? 4 : 5);
    EXPECT_FALSE(hs::Host::Get()->GetCommands().IsRecording());
    // The refusal must not linger in the global error code, or later work would start out in an
    // error state.
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
    std::vector<KelPageItem> frames;
    document_.GetPageItems(frames, true, false, true, false);
    std::vector<double> lefts;
    for (const KelPageItem& frame : frames)
        lefts.push_back(frame.GetTransformedBounds().Left());
    // After a refusal only the old frame at 10 is left. Otherwise it is gone and the two copies
    // sit at 300 and 450, where the newer document has them.
    EXPECT_EQ(lefts, refused ? std::vector<double>{10} : (std::vector<double>{300, 450}));
}

// The last argument names each case after its command, so a failure reads as Delete or Paste
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Commands, ZelMergeDocRefusedTest,
                         ::testing::Values(RefusedCommand{"None", hs::ClassID{0}}, RefusedCommand{"Delete", hs::kDeleteCmdBoss},
                                           RefusedCommand{"Unthread", hs::kUnthreadTextFrameCmdBoss},
                                           RefusedCommand{"Thread", hs::kThreadTextFrameCmdBoss},
                                           RefusedCommand{"Paste", hs::kPasteCmdBoss}),
                         [](const ::testing::TestParamInfo<RefusedCommand>& info) { return std::string(info.param.name); });

// The fixture's open document has id 7, so asking for 8 finds nothing to merge into and answers
// false without an exception.
TEST_F(ZelMergeDocTest, ServerVersionOfADocumentNotOpenIsNotMerged)
{
    EXPECT_FALSE(ZelMergeDoc().MergeServerVersion(8));
}

}  // namespace zel_merge_doc_test
