// The document observer on documents made and changed through the host stand-in's commands.

#include "DocWatchFixture.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/commands/ErrorUtils.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/base/IDFile.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/links/ILinkUpdateUtils.h"
#include "host/links/ILinkUtils.h"
#include "host/layout/LayoutIDs.h"
#include "host/notify/IObserver.h"
#include "host/notify/ISubject.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IScrapUtils.h"
#include "host/testing/RunInsideCommand.h"
#include "host/testing/TextBuilder.h"
#include "host/text/TextIDs.h"

#include <gtest/gtest.h>

#include "TestTemporaryHome.h"
#include "commonZi/KelPngAnswer.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

namespace doc_observer_test {
namespace {

constexpr hs::ProtocolID kItemsAdded{11306};
constexpr hs::ProtocolID kCommandManager{4114};
constexpr hs::ProtocolID kRegularOnly[] = {hs::ProtocolID{11268}, hs::ProtocolID{35841}, hs::ProtocolID{4114},
                                           hs::ProtocolID{1281}};
constexpr hs::ClassID kRelinkCommand{5903};
constexpr hs::ClassID kCollectingCommand{3852};
constexpr hs::ClassID kBinaryResetCommand{11294};

// A frame's record as the observer leaves it.
struct Record {
    int documentId;
    int boxId;
    int eiId;
    int binaryId;
};

Record RecordOf(const hs::UIDRef& ref)
{
    const KelPageItem item(ref);
    return {item.GetDocumentId(), item.GetBoxId(), item.GetStoredEiId(), item.GetBinaryId()};
}

// The target document has server id 500; its frame F has box id 1. A second system document
// (server id 700) holds frame S with EI 31 and box id 1.
class KelDocObserverTest : public DocWatchFixture
{
protected:
    void SetUp() override
    {
        DocWatchFixture::SetUp();
        ASSERT_TRUE(KelDocument(Builder().GetDocument()).SetDocumentId(500));
        const hs::UID spread = Builder().GetSpreads().front();
        frame_ = Ref(Builder().AddFrame(spread, {20, 20, 120, 120}));
        KelPageItem frame(frame_);
        frame.SetDocumentId(500);
        frame.AssignNewBoxId();
        boxId_ = frame.GetBoxId();
        frame.SetEiId(31);
        frame.SetEiType(101);
        frame.SetBinaryId(77);
        utils_.reset(QuerySessionModelUtils());
        ASSERT_TRUE(utils_);
    }

    void TearDown() override
    {
        utils_->SetFlagA(false);
        utils_->SetDBObserverLocked(false);
        utils_->SetPlacingImage(false);
        utils_.reset();
        DocWatchFixture::TearDown();
    }

    hs::InterfacePtr<hs::ISubject> Subject() { return hs::InterfacePtr<hs::ISubject>(Builder().GetDocument(), hs::IID_ISUBJECT); }
    hs::InterfacePtr<hs::IObserver> Observer()
    {
        return hs::InterfacePtr<hs::IObserver>(Builder().GetDocument(), KelDocObserver::kObserverIID);
    }

    // The attachments the observer holds: one flag per protocol and kind, in attach order.
    std::vector<bool> Attachments()
    {
        const hs::InterfacePtr<hs::ISubject> subject = Subject();
        hs::IObserver* observer = Observer().get();
        std::vector<bool> held;
        held.push_back(subject->IsAttached(observer, kItemsAdded, KelDocObserver::kObserverIID,
                                           hs::ISubject::kBothAttachments));
        for (const hs::ProtocolID protocol : kRegularOnly) {
            held.push_back(subject->IsAttached(observer, protocol, KelDocObserver::kObserverIID));
            held.push_back(subject->IsAttached(observer, protocol, KelDocObserver::kObserverIID,
                                               hs::ISubject::kLazyAttachment));
        }
        held.push_back(subject->IsAttached(observer, KelDocObserver::kNewEiProtocol, KelDocObserver::kObserverIID,
                                           hs::ISubject::kLazyAttachment));
        held.push_back(subject->IsAttached(observer, KelDocObserver::kNewEiProtocol, KelDocObserver::kObserverIID));
        return held;
    }

    // Copies the frames of the other document and pastes them into the target inside a command of
    // a collecting class on the target, as the user's paste arrives: the pasted frames.
    hs::UIDList CopyAndPaste(const hs::UIDList& frames)
    {
        const hs::InterfacePtr<hs::IScrapUtils> scrap(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
        EXPECT_EQ(scrap->CopyToScrap(frames), hs::kSuccess);
        Documents().MakeFront(Builder().GetDocument());
        hs::UIDList pasted;
        EXPECT_EQ(hs::RunInsideCommand(kCollectingCommand, hs::UIDList(frame_),
                                       [&] { EXPECT_EQ(scrap->PasteIntoActiveContext(&pasted), hs::kSuccess); }),
                  hs::kSuccess);
        return pasted;
    }

    // A second system document with one frame S carrying the given document id and box id.
    hs::UIDRef MakeSourceFrame(int documentId, int boxId)
    {
        source_ = std::make_unique<hs::DocBuilder>();
        EXPECT_TRUE(KelDocument(source_->GetDocument()).SetDocumentId(700));
        const hs::UIDRef ref(source_->GetDataBase(), source_->AddFrame(source_->GetSpreads().front(), {30, 30, 90, 90}));
        KelPageItem frame(ref);
        frame.SetDocumentId(documentId);
        frame.SetBoxId(boxId);
        frame.SetEiId(31);
        frame.SetEiType(101);
        frame.SetBinaryId(55);
        frame.SetEditLocked(true);
        return ref;
    }

    hs::UIDRef frame_;
    int boxId_ = 0;
    hs::InterfacePtr<IZelModelUtils> utils_;
    std::unique_ptr<hs::DocBuilder> source_;
};

// A new document gets the observer from the responder: each protocol once, of the right kind; a
// second attach changes nothing, a detach removes everything and an attach brings back one of each.
TEST_F(KelDocObserverTest, AttachesEachProtocolOnceAndDetachMirrorsIt)
{
    const std::vector<bool> attached = {true, true, false, true, false, true, false, true, false, true, false};
    EXPECT_EQ(Attachments(), attached);
    Observer()->AutoAttach();
    EXPECT_EQ(Attachments(), attached);

    Observer()->AutoDetach();
    EXPECT_EQ(Attachments(), std::vector<bool>(attached.size(), false));
    const hs::InterfacePtr<hs::ISubject> subject = Subject();
    EXPECT_FALSE(subject->IsAttached(Observer().get(), kItemsAdded, KelDocObserver::kObserverIID,
                                     hs::ISubject::kLazyAttachment));

    Observer()->AutoAttach();
    EXPECT_EQ(Attachments(), attached);

    const hs::InterfacePtr<hs::IObserver> reduced(Builder().GetDocument(), hs::PMIID{0xC1A40});
    ASSERT_TRUE(reduced) << "the reduced observer is bound on documents";
    EXPECT_FALSE(subject->IsAttached(reduced.get(), kCommandManager, hs::IID_IOBSERVER));
}

// Pasted frames: from another system document they are stripped (unless flag A) and renumbered;
// a frame of this document whose box id already exists is treated the same; every pasted frame
// gets this document's id.
TEST_F(KelDocObserverTest, PastedFramesAreStampedAndForeignOnesStripped)
{
    const struct {
        const char* name;
        int storedDocumentId;
        int boxId;
        bool flagA;
        bool stripped;
    } cases[] = {
        {"from another system document", 700, 0, false, true},
        {"from another document with flag A", 700, 0, true, false},
        {"a duplicate of an existing box id", 500, 0, false, true},
        {"own id with an unused box id", 500, 90, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        utils_->SetFlagA(c.flagA);
        const int sourceBoxId = c.boxId == 0 ? boxId_ : c.boxId;
        const hs::UIDRef source = MakeSourceFrame(c.storedDocumentId, sourceBoxId);
        const hs::UIDList pasted = CopyAndPaste(hs::UIDList(source));
        ASSERT_EQ(pasted.Length(), 1);
        const hs::UIDRef copy = pasted.GetRef(0);
        const Record record = RecordOf(copy);
        EXPECT_EQ(record.documentId, 500);
        EXPECT_EQ(record.eiId, c.stripped ? 0 : 31);
        EXPECT_EQ(record.binaryId, 55) << "the binary id is kept";
        EXPECT_EQ(ZiPageItem(copy).IsEditLocked(), !c.stripped);
        if (c.stripped || c.storedDocumentId != 500)
            EXPECT_NE(record.boxId, sourceBoxId) << "a new box id";
        else
            EXPECT_EQ(record.boxId, sourceBoxId) << "kept";
        EXPECT_EQ(RecordOf(frame_).boxId, boxId_) << "the existing frame is left alone";
    }
}

// A duplicate within the document is not collected: the copy is stamped and renumbered at once,
// and the merging flag is set while the command runs and cleared after it.
TEST_F(KelDocObserverTest, DuplicateStampsTheCopyAndClearsMerging)
{
    const hs::InterfacePtr<hs::ICopyUtils> copyUtils(hs::UtilsBoss::QueryUtils<hs::ICopyUtils>());
    const hs::InterfacePtr<hs::ICommand> command(copyUtils->CreateDuplicateCommand(hs::UIDList(frame_), {10, 10},
                                                                                   hs::UIDRef(), hs::kFalse));
    ASSERT_TRUE(command);
    utils_->SetMerging(false);
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(command.get()), hs::kSuccess);
    EXPECT_FALSE(utils_->IsMerging());

    std::vector<KelPageItem> frames;
    KelDocument(Builder().GetDocument()).GetPageItems(frames, true, false, true, false);
    ASSERT_EQ(frames.size(), 2u);
    std::set<int> boxIds;
    for (const KelPageItem& frame : frames) {
        EXPECT_EQ(frame.GetDocumentId(), 500);
        boxIds.insert(frame.GetBoxId());
    }
    EXPECT_EQ(boxIds.size(), 2u) << "the copy has a box id of its own";
}

// Counts the tag utilities' notifications.
class TagNotifications : public IZelTagUtils::Listener
{
public:
    void ItemsChanged() override { ++itemsChanged; }
    void Event7() override { ++event7; }
    int itemsChanged = 0;
    int event7 = 0;
};

// Copying EI boxes on a page whose EI is not fully checked out only tells the tag utilities; no
// new EI is asked for (no server is reachable here: a request would fail the copy's records).
TEST_F(KelDocObserverTest, CopyOnAPageNotCheckedOutOnlyNotifies)
{
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    ASSERT_TRUE(tagUtils);
    TagNotifications heard;
    tagUtils->AddListener(&heard);
    const hs::InterfacePtr<hs::ICopyUtils> copyUtils(hs::UtilsBoss::QueryUtils<hs::ICopyUtils>());
    const hs::InterfacePtr<hs::ICommand> command(copyUtils->CreateDuplicateCommand(hs::UIDList(frame_), {10, 10},
                                                                                   hs::UIDRef(), hs::kFalse));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(command.get()), hs::kSuccess);
    tagUtils->RemoveListener(&heard);
    EXPECT_EQ(heard.itemsChanged, 1);
    EXPECT_EQ(heard.event7, 1);

    std::vector<KelPageItem> frames;
    KelDocument(Builder().GetDocument()).GetPageItems(frames, true, false, true, false);
    ASSERT_EQ(frames.size(), 2u);
    for (const KelPageItem& frame : frames)
        EXPECT_EQ(frame.GetStoredEiId(), 31) << "the copy keeps its EI";
}

// Nested frame-list commands lock the database observer once and restore the saved state only
// when the outermost one reports back.
TEST_F(KelDocObserverTest, NestedFrameListCommandsRestoreTheLockAfterTheOuter)
{
    const hs::InterfacePtr<hs::ICommand> outer(hs::CmdUtils::CreateCommand(hs::kFrameListCmdBoss));
    const hs::InterfacePtr<hs::ICommand> inner(hs::CmdUtils::CreateCommand(hs::kFrameListCmdBoss));
    ASSERT_TRUE(outer && inner);
    const hs::InterfacePtr<hs::IObserver> observer = Observer();
    const auto notify = [&](hs::ICommand* command, hs::ICommand::CommandState state) {
        command->SetCommandState(state);
        observer->Update(hs::kFrameListCmdBoss, Subject().get(), kCommandManager, command);
    };
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "locked before" : "unlocked before");
        utils_->SetDBObserverLocked(before);
        notify(outer.get(), hs::ICommand::kNotDone);
        EXPECT_TRUE(utils_->IsDBObserverLocked());
        notify(inner.get(), hs::ICommand::kNotDone);
        utils_->SetDBObserverLocked(false); // whatever the inner command's work did
        notify(inner.get(), hs::ICommand::kDone);
        EXPECT_FALSE(utils_->IsDBObserverLocked()) << "the inner end restores nothing";
        utils_->SetDBObserverLocked(true);
        notify(outer.get(), hs::ICommand::kDone);
        EXPECT_EQ(utils_->IsDBObserverLocked(), before);
    }
}

// A relink resets the binary id of the frame holding the content, unless the system places an
// image itself.
TEST_F(KelDocObserverTest, RelinkResetsTheParentBinaryIdUnlessPlacingAnImage)
{
    const hs::UID content = Builder().AddItem(hs::kFrameItemBoss, frame_.GetUID(), {20, 20, 120, 120});
    for (const bool placingImage : {true, false}) {
        SCOPED_TRACE(placingImage ? "placing an image" : "a user relink");
        KelPageItem(frame_).SetBinaryId(77);
        utils_->SetPlacingImage(placingImage);
        ASSERT_EQ(hs::RunInsideCommand(kRelinkCommand, hs::UIDList(Ref(content)), [] {}), hs::kSuccess);
        EXPECT_EQ(RecordOf(frame_).binaryId, placingImage ? 77 : 0);
    }
}

// Threading text frames in a system document: every frame after the first of the story with an EI
// takes that EI and its type (the frames before it keep theirs), and the frame threaded behind
// another is handed to the place processor. In a document of no system, nothing happens.
TEST_F(KelDocObserverTest, ThreadedFramesShareTheEiOfTheFirstFrameThatHasOne)
{
    for (const int documentId : {500, 0}) {
        SCOPED_TRACE(documentId);
        ASSERT_TRUE(KelDocument(Builder().GetDocument()).SetDocumentId(documentId) || documentId == 0);
        ZelDPlaceProcessor::GetInstance().ProcessPending();
        hs::TextBuilder text(Builder());
        const hs::UID spread = Builder().GetSpreads().front();
        KelPageItem first(Ref(text.AddTextFrame(spread, {200, 10, 250, 60}, text.AddStory("one"))));
        KelPageItem second(Ref(text.AddTextFrame(spread, {260, 10, 310, 60}, text.AddStory("two"))));
        KelPageItem third(Ref(text.AddTextFrame(spread, {320, 10, 370, 60}, text.AddStory("three"))));
        first.SetEiId(0);
        second.SetEiId(44);
        second.SetEiType(102);
        third.SetEiId(45);
        third.SetEiType(1);
        const auto thread = [&](const KelPageItem& a, const KelPageItem& b) {
            hs::UIDList items(a.GetUIDRef());
            items.Append(b.GetUIDRef().GetUID());
            const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kThreadTextFrameCmdBoss));
            command->SetItemList(items);
            return hs::CmdUtils::ProcessCommand(command.get());
        };
        ASSERT_EQ(thread(first, second), hs::kSuccess);
        EXPECT_EQ(ZelDPlaceProcessor::GetInstance().HasPending(), documentId != 0) << "the threaded frame is queued";
        ZelDPlaceProcessor::GetInstance().ProcessPending();
        ASSERT_EQ(thread(second, third), hs::kSuccess);
        EXPECT_EQ(first.GetStoredEiId(), 0) << "before the first frame with an EI: left alone";
        EXPECT_EQ(second.GetStoredEiId(), 44);
        EXPECT_EQ(third.GetStoredEiId(), documentId != 0 ? 44 : 45);
        EXPECT_EQ(third.GetEiType(), documentId != 0 ? 102 : 1);
        ZelDPlaceProcessor::GetInstance().ProcessPending();
    }
}

// A command of class 11294 resets the binary id of the items that are not graphic frames.
TEST_F(KelDocObserverTest, BinaryResetCommandSkipsGraphicFrames)
{
    hs::TextBuilder text(Builder());
    KelPageItem textFrame(Ref(text.AddTextFrame(Builder().GetSpreads().front(), {200, 10, 250, 60}, text.AddStory("t"))));
    textFrame.SetBinaryId(66);
    ASSERT_TRUE(KelPageItem(frame_).IsGraphicFrame());
    hs::UIDList items(frame_);
    items.Append(textFrame.GetUIDRef().GetUID());
    ASSERT_EQ(hs::RunInsideCommand(kBinaryResetCommand, items, [] {}), hs::kSuccess);
    EXPECT_EQ(RecordOf(frame_).binaryId, 77);
    EXPECT_EQ(textFrame.GetBinaryId(), 0);
}

// Updating links resets the binary id of the frames holding their content; a frame whose link is
// not in the command keeps its own.
TEST_F(KelDocObserverTest, UpdatedLinkResetsTheBinaryIdOfItsFrame)
{
    TestTemporaryHome files;
    const std::filesystem::path png = files.Path() / "image.png";
    std::ofstream(png, std::ios::binary) << kel_png_answer::PngBytes();
    const hs::UIDRef other = Ref(Builder().AddFrame(Builder().GetSpreads().front(), {200, 200, 260, 260}));
    ASSERT_NE(Builder().AddPlacedFile(frame_.GetUID(), hs::IDFile(png)), hs::kInvalidUID);
    ASSERT_NE(Builder().AddPlacedFile(other.GetUID(), hs::IDFile(png)), hs::kInvalidUID);
    KelPageItem(frame_).SetBinaryId(77);
    KelPageItem(other).SetBinaryId(88);

    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    const hs::InterfacePtr<hs::ILinkUpdateUtils> updates(hs::UtilsBoss::QueryUtils<hs::ILinkUpdateUtils>());
    ASSERT_TRUE(links && updates);
    const hs::UID link = links->GetLink(frame_);
    ASSERT_NE(link, hs::kInvalidUID);
    ASSERT_EQ(updates->UpdateLinks(hs::UIDList(Ref(link)), hs::kFalse, 0), hs::kSuccess);
    EXPECT_EQ(RecordOf(frame_).binaryId, 0);
    EXPECT_EQ(RecordOf(other).binaryId, 88);
}

// A detached observer no longer reacts: pasted frames keep what they brought.
TEST_F(KelDocObserverTest, DetachedObserverLeavesPastedFramesAlone)
{
    Observer()->AutoDetach();
    const hs::UIDRef source = MakeSourceFrame(700, boxId_);
    const hs::UIDList pasted = CopyAndPaste(hs::UIDList(source));
    ASSERT_EQ(pasted.Length(), 1);
    const Record record = RecordOf(pasted.GetRef(0));
    EXPECT_EQ(record.documentId, 700);
    EXPECT_EQ(record.eiId, 31);
    EXPECT_EQ(record.boxId, boxId_);
}

} // namespace
} // namespace doc_observer_test

namespace doc_observer_new_ei_test {
namespace {

// The first delivery of a new EI from a library with no EI type known: the frames are taken from
// the place processor, no EI is made and the user gets the configuration message.
class KelDocObserverNewEiTest : public DocWatchFixture
{
protected:
    void SetUp() override
    {
        home_.UseAsHome();
        DocWatchFixture::SetUp();
    }

    TestTemporaryHome home_;
};

TEST_F(KelDocObserverNewEiTest, UnknownTypeTakesTheFramesAndRefusesWithTheMessage)
{
    const hs::UIDRef frame = Ref(Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 110, 110}));
    KelPageItem item(frame);
    item.SetEiId(9);
    item.SetEiType(150);
    ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
    ASSERT_TRUE(processor.AddPlacedFrame(frame, 9));

    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kNewEiFromLibraryCmdBoss));
    ASSERT_TRUE(command);
    command->SetItemList(hs::UIDList(frame));
    hs::CmdUtils::ProcessCommand(command.get());

    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kFailure);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorString(), hs::PMString("This element is not properly configured."));
    EXPECT_TRUE(processor.GetPlacedFrames(Builder().GetDocument(), 9).IsEmpty()) << "the entry is dropped";
    EXPECT_EQ(item.GetStoredEiId(), 9) << "no record changed";
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
}

} // namespace
} // namespace doc_observer_new_ei_test
