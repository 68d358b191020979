// Copying page items of one document to the scrap and pasting them into another: order, data
// carried, new UIDs, stories, the host hold, paste into a frame and the busy clipboard.

#include "../layout/LayoutTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/journal/Faults.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/IScrapUtils.h"
#include "host/session/ISession.h"
#include "host/testing/RunInsideCommand.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"

#include <gtest/gtest.h>

namespace scraptest {
namespace {

using namespace hs;
using layouttest::LayoutDocument;
using layouttest::LayoutFixture;

// Ties the record that the Scrap constructor stores on a_.a to the reads in BlackBox, so the paste
// test can follow one known value from document to document.
constexpr BlackBoxKey kItemKey{0xC1A01};
constexpr PMIID kHoldObserverIID{0x7E9C01};
constexpr ImplementationID kHoldObserverImpl{0x7E9C11};

// Asks for the length first and sizes the buffer from it. A length of zero gives an empty vector,
// so items that were never given a record can still be compared with their copies. The item's boss
// must carry IID_IBLACKBOXDATA, because the pointer is used without a null check.
std::vector<uchar> BlackBox(IDataBase* db, UID item) {
  InterfacePtr<IBlackBoxData> data(UIDRef(db, item), IID_IBLACKBOXDATA);
  std::vector<uchar> bytes(static_cast<std::size_t>(data->GetDataLength(kItemKey)));
  if (!bytes.empty()) data->Read(kItemKey, bytes.data(), static_cast<int32>(bytes.size()));
  return bytes;
}

// Journals "test: hold <true|false> at <change class>" for every regular command notification.
class HoldObserver final : public CObserver {
public:
  explicit HoldObserver(IPMUnknown* boss) : CObserver(boss, kHoldObserverIID) {}
  void Update(ClassID change, ISubject*, ProtocolID, void*) override {
    InterfacePtr<IHostCopyUtils> utils(UtilsBoss::QueryUtils<IHostCopyUtils>());
    // The hold is asked for while the notification is being delivered, so the journal keeps the
    // state as it was inside the command. Asking after ProcessCommand would show only the state
    // once the command is over.
    Journal::Write("test", "hold " + std::string(utils->IsHostHold(GetDataBase()) ? "true" : "false") + " at " + ToHex(change));
  }
};

HS_REGISTER_IMPLEMENTATION(HoldObserver, kHoldObserverImpl);

// Adds a small plug-in to the layout fixture that puts HoldObserver on document bosses. It is
// loaded in the constructor body, before any document exists, provided the fixture is declared
// ahead of the documents as Scrap does.
class ScrapFixture : public LayoutFixture {
public:
  ScrapFixture() : resources_(MakeResources()), plugin_(&resources_) { Host().LoadPlugIn(&plugin_); }
  // The host unloads its plug-ins when it shuts down: here, while this class's plug-in still exists.
  ~ScrapFixture() { Host()->ShutDown(); }

private:
  static PlugInResources MakeResources() {
    PlugInResources resources;
    resources.id = PluginID(0x7E9C00);
    resources.name = "scrap test";
    // As an add-in to kDocBoss, the observer can be queried from a document under
    // kHoldObserverIID, which is how the paste test gets hold of it to attach it.
    resources.addIns.push_back({kDocBoss, {{kHoldObserverIID, kHoldObserverImpl}}});
    return resources;
  }

  // Must stay declared before plugin_, which is constructed with its address and destroyed first.
  PlugInResources resources_;
  PlugIn plugin_;
};

// Builds two documents, with everything to be copied in a_ and b_ as the receiver. Each test works
// on its own pair, and sources_ decides what Copy takes.
class Scrap : public ::testing::Test {
protected:
  Scrap() {
    TextBuilder text(a_.builder);
    // The text has 11 characters: the attribute covers the first 6, "Tagged", and the inline frame
    // goes in at 11, just behind the last letter. The paste test relies on these positions again
    // when it reads the pasted story.
    const UID story = text.AddStory("Tagged text");
    text.ApplyAttribute(story, 0, 6, TextBuilder::IntAttribute(kTextAttrColorBoss, 7).get());
    text.AddInline(story, 11, {0, 0, 10, 10});
    tagged_ = text.AddTextFrame(a_.spread1, {0, 0, 100, 50}, story);
    a_.builder.SetBlackBox(a_.a, kItemKey, doctest::Record({1, 2, 3}));
    // The paste test compares by index, so the order matters: the text frame is at 1 and the item
    // with the black box record at 2.
    sources_ = {a_.c, tagged_, a_.a};
  }

  // Copies the sources of document A to the scrap.
  ErrorCode Copy() {
    // The scrap handler for page items supplies both the destination node and the scrap data of
    // the copy command. sources_ is read at call time, so a test can replace it and call Copy
    // again.
    InterfacePtr<IClipboardController> clipboard(Host::Get()->GetSession(), IID_ICLIPBOARDCONTROLLER);
    InterfacePtr<IPageItemScrapData> scrap(static_cast<IPageItemScrapData*>(clipboard->QueryHandler(kPageItemFlavor)));
    InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyToScrapCmdBoss));
    UIDList items(a_.db);
    for (UID uid : sources_) items.Append(uid);
    InterfacePtr<ICopyCmdData>(copy, IID_ICOPYCMDDATA)->Set(copy, items, scrap->GetRootNode(), scrap, 1);
    const ErrorCode result = CmdUtils::ProcessCommand(copy);
    // Makes the filled scrap the active one. The command's result was saved beforehand, so the
    // caller still receives the error code of the copy itself.
    clipboard->SetActiveScrap(scrap);
    return result;
  }

  InterfacePtr<IPageItemScrapData> Scraps() {
    return InterfacePtr<IPageItemScrapData>(Host::Get()->GetSession(), IID_IPAGEITEMSCRAPDATA);
  }

  // Declared before the documents because they need the running host and the loaded plug-in.
  // Members are destroyed in reverse, so both documents go before the host shuts down. b_ follows
  // a_, which makes it the front document.
  ScrapFixture fixture_;
  LayoutDocument a_;
  LayoutDocument b_;
  UID tagged_ = kInvalidUID;
  std::vector<UID> sources_;
};

TEST_F(Scrap, PasteBringsCopiesInCopiedOrderWithTheirData) {
  ASSERT_EQ(Copy(), kSuccess);
  ASSERT_EQ(Scraps()->GetItemList().Length(), 3);
  EXPECT_EQ(Scraps()->GetItemList().GetDataBase()->GetKind(), IDataBase::Kind::kScrap);

  // Three kinds of record are wanted from the paste: created objects, the items-added change and
  // the hold. All observers are attached to the receiving document before the journal is cleared.
  fixture_.ObserveCreations(b_.builder.GetDocument());
  fixture_.Observe(b_.builder.GetDocument(), IID_IITEMSADDED, ISubject::kBothAttachments);
  InterfacePtr<ISubject>(b_.builder.GetDocument(), IID_ISUBJECT)
      ->AttachObserver(InterfacePtr<IObserver>(b_.builder.GetDocument(), kHoldObserverIID), IID_ICOMMANDMGR, kHoldObserverIID,
                       ISubject::kRegularAttachment);
  const UID layer = b_.builder.GetSpreadLayer(b_.spread1);
  InterfacePtr<ICommand> paste(CmdUtils::CreateCommand(kPasteCmdBoss));
  InterfacePtr<ICopyCmdData> data(paste, IID_ICOPYCMDDATA);
  data->Set(paste, Scraps()->GetItemList(), UIDRef(b_.db, layer), Scraps(), 1);
  data->SetOffset({10, 10});
  // Cleared last, so the texts checked below come from the paste and not from the setup.
  fixture_.ClearJournal();
  ASSERT_EQ(CmdUtils::ProcessCommand(paste), kSuccess);

  const UIDList* pasted = paste->GetItemList();
  ASSERT_EQ(pasted->Length(), 3);
  EXPECT_EQ(pasted->GetDataBase(), b_.db);
  InterfacePtr<IHierarchy> target(UIDRef(b_.db, layer), IID_IHIERARCHY);
  const std::vector<UID> children = target->GetChildren();
  // The layer may hold items of its own, so just its last three children are compared with the
  // pasted ones.
  EXPECT_EQ(std::vector<UID>(children.end() - 3, children.end()), pasted->GetUIDs()) << "in copied order, on top";
  for (int32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b_.db->GetClass(pasted->At(i)), a_.db->GetClass(sources_[static_cast<std::size_t>(i)]));
    EXPECT_EQ(BlackBox(b_.db, pasted->At(i)), BlackBox(a_.db, sources_[static_cast<std::size_t>(i)]));
  }
  // The loop would also pass if both sides were empty. This compares the third item, the copy of
  // a_.a, with the literal bytes.
  EXPECT_EQ(BlackBox(b_.db, pasted->At(2)), doctest::Record({1, 2, 3}));

  // The text frame shows a story of document B with the text and the attribute run.
  TextBuilder text(b_.builder);
  const UID story = text.StoryOf(pasted->At(1));
  ASSERT_NE(story, kInvalidUID);
  ASSERT_EQ(b_.db->GetClass(story), kTextStoryBoss);
  InterfacePtr<ITextModel> model = text.Model(story);
  // Stops before position 11, where the inline frame is anchored.
  EXPECT_EQ(model->GetText(0, 11).GetUTF8String(), "Tagged text");
  InterfacePtr<IAttributeStrand> strand(static_cast<IAttributeStrand*>(model->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
  int32 length = 0;
  // length receives the extent of the run that starts at 0. It must be 6 again: a different number
  // would mean the attribute had spread or shrunk on its way through the scrap.
  auto overrides = strand->GetLocalOverrides(0, &length);
  ASSERT_TRUE(overrides);
  EXPECT_TRUE(overrides->ContainsAttribute(kTextAttrColorBoss));
  EXPECT_EQ(length, 6);
  // Its inline frame comes along, anchored in the new story.
  InterfacePtr<IOwnedItemStrand> owned(static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
  const UID inlineItem = owned->GetOwnedUID(11);
  ASSERT_EQ(b_.db->GetClass(inlineItem), kInlineBoss);
  // The anchor has to name the new story in document B. A copied inline that kept the UID of the
  // story in document A would fail here.
  EXPECT_EQ(InterfacePtr<IAnchoredItem>(UIDRef(b_.db, inlineItem), IID_IANCHOREDITEM)->GetStoryUID(), story);
  InterfacePtr<IHierarchy> inlineTree(UIDRef(b_.db, inlineItem), IID_IHIERARCHY);
  ASSERT_EQ(inlineTree->GetChildCount(), 1);
  EXPECT_EQ(b_.db->GetClass(inlineTree->GetChildUID(0)), kFrameItemBoss);

  const std::vector<std::string> texts = fixture_.Texts("test");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "hold true at 0x2C19"), texts.end()) << "during the paste";
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Update 0x2C2A change 0x2C19 state 2 items " + layouttest::ItemsText(*pasted)),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ObjectCreated uid " + std::to_string(pasted->At(0)) + " class 0x6201"), texts.end());
  InterfacePtr<IHostCopyUtils> utils(UtilsBoss::QueryUtils<IHostCopyUtils>());
  EXPECT_FALSE(utils->IsHostHold(b_.db)) << "after the paste";
  EXPECT_FALSE(utils->IsHostHold(a_.db));
}

TEST_F(Scrap, PasteIntoAFrameMakesOneItemAndNeedsOneOnTheScrap) {
  sources_ = {a_.a};
  ASSERT_EQ(Copy(), kSuccess);
  InterfacePtr<ICommand> paste(CmdUtils::CreateCommand(kPasteIntoFrameCmdBoss));
  InterfacePtr<ICopyCmdData>(paste, IID_ICOPYCMDDATA)->Set(paste, Scraps()->GetItemList(), UIDRef(b_.db, b_.a), Scraps(), 1);
  ASSERT_EQ(CmdUtils::ProcessCommand(paste), kSuccess);
  ASSERT_EQ(paste->GetItemList()->Length(), 1);
  // Comparing the complete child list shows that the pasted item became the sole child of the
  // frame.
  EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(b_.db, b_.a), IID_IHIERARCHY)->GetChildren(), paste->GetItemList()->GetUIDs());

  // The second Copy puts two items on the scrap. The paste into the same frame must then fail,
  // although the one-item paste before it succeeded.
  sources_ = {a_.a, a_.c};
  ASSERT_EQ(Copy(), kSuccess);
  InterfacePtr<ICommand> two(CmdUtils::CreateCommand(kPasteIntoFrameCmdBoss));
  InterfacePtr<ICopyCmdData>(two, IID_ICOPYCMDDATA)->Set(two, Scraps()->GetItemList(), UIDRef(b_.db, b_.a), Scraps(), 1);
  EXPECT_NE(CmdUtils::ProcessCommand(two), kSuccess);
  // The failure was expected, so the global error code is reset rather than left set behind the
  // test.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(Scrap, TheScrapUtilitiesCopyAndPasteIntoTheFrontDocument) {
  InterfacePtr<IScrapUtils> utils(UtilsBoss::QueryUtils<IScrapUtils>());
  ASSERT_TRUE(InterfacePtr<IPMUnknown>(utils->QueryScrapController()));
  // Starts from an emptied scrap, so that the first CanPaste has a known reason to answer false.
  Scraps()->Clear();
  EXPECT_FALSE(utils->CanPaste()) << "nothing on the scrap";
  UIDList items(a_.db);
  items.Append(a_.a);
  items.Append(a_.c);
  ASSERT_EQ(utils->CopyToScrap(items), kSuccess);
  ASSERT_EQ(fixture_.Documents().GetFront().GetDataBase(), b_.db) << "the document made last is in front";
  ASSERT_TRUE(utils->CanPaste());
  UIDList pasted;
  ASSERT_EQ(utils->PasteIntoActiveContext(&pasted), kSuccess);
  ASSERT_EQ(pasted.Length(), 2);
  EXPECT_EQ(pasted.GetDataBase(), b_.db);
  // No target was passed to the paste, so this pins down the choice: the layer of the first spread
  // in the front document.
  EXPECT_EQ(InterfacePtr<IHierarchy>(pasted.GetRef(0), IID_IHIERARCHY)->GetParentUID(), b_.builder.GetSpreadLayer(b_.spread1));
  // The copied items are still on the scrap and CanPaste was true above, so the busy clipboard is
  // what turns the answer to false.
  Host::Get()->GetFaults().KeepClipboardBusy(true);
  EXPECT_FALSE(utils->CanPaste()) << "busy";
}

TEST_F(Scrap, ABusyClipboardSaysSo) {
  InterfacePtr<IClipboardController> clipboard(Host::Get()->GetSession(), IID_ICLIPBOARDCONTROLLER);
  EXPECT_EQ(clipboard->GetClipboardState(), 0);
  Host::Get()->GetFaults().KeepClipboardBusy(true);
  EXPECT_NE(clipboard->GetClipboardState(), 0);
  EXPECT_FALSE(InterfacePtr<IPMUnknown>(clipboard->QueryHandler(0x54455854))) << "only page items";
}

TEST_F(Scrap, DuplicateHoldsItsDocumentAndCopyIntoDatabaseCopiesAcross) {
  std::vector<std::string> holds;
  // The copy runs inside a command whose item list belongs to document A, while the new object
  // goes to document B. Findings are collected as words and compared after the command has ended.
  const ErrorCode result = RunInsideCommand(ClassID{0x212}, UIDList(UIDRef(a_.db, a_.a)), [&] {
    InterfacePtr<IHostCopyUtils> utils(UtilsBoss::QueryUtils<IHostCopyUtils>());
    const UID copy = utils->CopyObjectIntoDatabase(a_.db, a_.a, b_.db);
    holds.push_back(copy != kInvalidUID && b_.db->GetClass(copy) == kFrameItemBoss ? "copied" : "not copied");
    // Expected to read "free": unlike the paste command, a plain CopyObjectIntoDatabase leaves no
    // hold on the receiving database.
    holds.push_back(utils->IsHostHold(b_.db) ? "held" : "free");
  });
  EXPECT_EQ(result, kSuccess);
  EXPECT_EQ(holds, (std::vector<std::string>{"copied", "free"}));
}

}  // namespace
}  // namespace scraptest
