// Text frames and their threads: threading joins stories, unthreading splits a frame off, a
// duplicated thread gets a new story, and stories come and go with their signals.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/IDuplicateCmdData.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/commands/data/IUIDData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IRangeData.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextFrameStoryRef.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/TextFrames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace texttest {
namespace {

// Builds text frames on one spread, runs thread, unthread, duplicate, delete and copy operations
// on them, and checks the stories, frame lists and owned items that result. Frame makes the input
// and Run puts UIDs into a command's item list in the order given; Column, Text and Has then read
// back the frame, the story and the journal. Tests clear the journal before the command whose
// entries they look for. After a command that is meant to fail they set the global error code back
// to kSuccess before going on.
class TextFramesTest : public ::testing::Test {
protected:
  TextFramesTest() : text_(doc_), db_(doc_.GetDataBase()), spread_(doc_.GetSpreads().at(0)) {}

  // A frame is 50 high, so callers that step top by 100 get frames that do not overlap. Empty
  // content skips the insert and leaves the new frame's story as AddTextFrame made it.
  UID Frame(const std::string& content, PMReal top) {
    const UID frame = text_.AddTextFrame(spread_, {0, top, 100, top + 50});
    if (!content.empty()) text_.Insert(text_.StoryOf(frame), 0, content);
    return frame;
  }
  // Takes the graphic frame's UID and goes through TextFrameOf, because the column interface is
  // asked of the text frame inside it and not of the graphic frame.
  InterfacePtr<ITextFrameColumn> Column(UID graphicFrame) {
    return InterfacePtr<ITextFrameColumn>(UIDRef(db_, text_.TextFrameOf(graphicFrame)), IID_ITEXTFRAMECOLUMN);
  }
  std::string Text(UID story) {
    InterfacePtr<ITextModel> model = text_.Model(story);
    return model ? model->GetText(0, model->TotalLength()).GetUTF8String() : "<none>";
  }
  ErrorCode Run(ClassID command, const std::vector<UID>& items) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(command));
    UIDList list(db_);
    for (UID item : items) list.Append(item);
    cmd->SetItemList(list);
    return CmdUtils::ProcessCommand(cmd);
  }
  std::vector<std::string> Journal(const std::string& kind) { return fixture_.Texts(kind); }
  // Matches a part of an entry, so callers name just the code and UID they care about and do not
  // depend on the rest of the wording.
  bool Has(const std::string& kind, const std::string& part) {
    const std::vector<std::string> texts = Journal(kind);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
  }

  // Members are built in this order: the document exists before text_, db_ and spread_ are taken
  // from it. Destruction runs the other way, so the document goes while the fixture is still
  // there.
  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
  UID spread_;
};

TEST_F(TextFramesTest, ThreadingJoinsTheStoriesAndUnthreadingSplitsAFrameOff) {
  const UID a = Frame("one", 0);
  const UID b = Frame("two", 100);
  const UID storyA = text_.StoryOf(a);
  const UID storyB = text_.StoryOf(b);
  InterfacePtr<IGraphicFrameData> data(UIDRef(db_, a), IID_IGRAPHICFRAMEDATA);
  EXPECT_EQ(data->GetTextContentUID(), text_.TextFrameOf(a));
  EXPECT_TRUE(InterfacePtr<IPMUnknown>(UIDRef(db_, text_.TextFrameOf(a)), IID_ITEXTFRAMEOBJECT));
  fixture_.Host().GetJournal().Clear();

  ASSERT_EQ(Run(kThreadTextFrameCmdBoss, {a, b}), kSuccess);
  const std::vector<std::string> commands = Journal("command");
  ASSERT_GE(commands.size(), 2u);
  EXPECT_NE(commands.front().find("0x213"), std::string::npos);
  // The item order matters: a comes first, so its story is the one that survives and b's text is
  // appended to it.
  EXPECT_NE(commands.front().find("items [" + std::to_string(a) + ", " + std::to_string(b) + "]"), std::string::npos);
  EXPECT_TRUE(Has("command", "begin 0x6222")) << "the join is announced by a nested command";
  EXPECT_TRUE(Has("text-command", "0x6222 uid " + std::to_string(storyA)));
  EXPECT_TRUE(Has("test", "0x21B stories [" + std::to_string(storyB) + "]"));
  EXPECT_FALSE(db_->IsValidUID(storyB));
  // The joined story has a single final \r; the one that ended storyB is not carried over.
  EXPECT_EQ(Text(storyA), "onetwo\r");
  InterfacePtr<ITextFrameColumn> first = Column(a), second = Column(b);
  EXPECT_EQ(second->GetStoryUID(), storyA);
  ASSERT_EQ(first->GetFrameListCount(), 2);
  EXPECT_EQ(first->GetFrameListUID(1), text_.TextFrameOf(b));
  // Seven is the six characters of "onetwo" plus the final \r. The second frame therefore starts
  // at 7, the end of the story, with nothing left to show.
  EXPECT_EQ(first->TextSpan(), 7) << "the first frame shows all the text";
  EXPECT_EQ(second->TextStart(), 7);
  EXPECT_EQ(second->TextSpan(), 0);
  // Of the arguments 0, 1 and 2 just 1 yields a column; the values on either side give kInvalidUID
  // and not the nearest column.
  EXPECT_EQ(second->GetColumnAt(1), text_.TextFrameOf(b)) << "its one column, though the first frame shows the text";
  EXPECT_EQ(second->GetColumnAt(0), kInvalidUID);
  EXPECT_EQ(second->GetColumnAt(2), kInvalidUID);

  // Unthreading: blocked by the host check, then the frame gets a new empty story.
  second->SetHostCheck(kTrue);
  EXPECT_NE(Run(kUnthreadTextFrameCmdBoss, {b}), kSuccess);
  // The refused unthread leaves an error behind, which has to be cleared before the same command
  // is tried again with the host check off.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  second->SetHostCheck(kFalse);
  // Cleared again so that the 0x203 entry looked for below can come from the successful unthread
  // alone.
  fixture_.Host().GetJournal().Clear();
  ASSERT_EQ(Run(kUnthreadTextFrameCmdBoss, {b}), kSuccess);
  const UID fresh = second->GetStoryUID();
  EXPECT_NE(fresh, storyA);
  EXPECT_TRUE(Has("test", "0x203 story " + std::to_string(fresh)));
  EXPECT_EQ(Text(fresh), "\r");
  EXPECT_EQ(first->GetFrameListCount(), 1);
  // The new story must be reported the same way by both interfaces of the text frame, the column
  // and the story reference.
  InterfacePtr<ITextFrameStoryRef> ref(UIDRef(db_, text_.TextFrameOf(b)), IID_ITEXTFRAMESTORYREF);
  EXPECT_EQ(ref->GetStoryRef().GetUID(), fresh);
}

TEST_F(TextFramesTest, ThreadNeedsExactlyTwoItems) {
  const UID a = Frame("one", 0);
  const UID b = Frame("two", 100);
  const UID c = Frame("three", 200);
  EXPECT_NE(Run(kThreadTextFrameCmdBoss, {a, b, c}), kSuccess);
  // Without this reset the refusal of the single item could be the first failure still showing.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_NE(Run(kThreadTextFrameCmdBoss, {a}), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  // A join that had started before the item count was checked would show here as longer text.
  EXPECT_EQ(Text(text_.StoryOf(a)), "one\r");
}

TEST_F(TextFramesTest, DuplicatingAWholeThreadMakesANewStory) {
  const UID f1 = Frame("abc", 0);
  const UID story = text_.StoryOf(f1);
  // Passing the story puts f2 and f3 on the thread that f1 began, so the three items below are the
  // whole thread and not a part of it.
  const UID f2 = text_.AddTextFrame(spread_, {0, 100, 100, 150}, story);
  const UID f3 = text_.AddTextFrame(spread_, {0, 200, 100, 250}, story);
  fixture_.Host().GetJournal().Clear();

  InterfacePtr<ICommand> duplicate(CmdUtils::CreateCommand(kDuplicateCmdBoss));
  InterfacePtr<IDuplicateCmdData>(duplicate, IID_IDUPLICATECMDDATA)->Set({10, 10}, UIDRef(), kFalse);
  UIDList items(db_);
  for (UID f : {f1, f2, f3}) items.Append(f);
  duplicate->SetItemList(items);
  ASSERT_EQ(CmdUtils::ProcessCommand(duplicate), kSuccess);
  // The item list is read again after processing, when it holds the copies in place of the frames
  // that went in. The loop below relies on their order: copy i must be frame i of the new thread.
  const UIDList copies = *duplicate->GetItemList();
  ASSERT_EQ(copies.Length(), 3);
  const UID copyStory = text_.StoryOf(copies.At(0));
  EXPECT_NE(copyStory, story) << "a new story, not a second thread on the old one";
  EXPECT_TRUE(Has("test", "0x203 story " + std::to_string(copyStory)));
  EXPECT_EQ(Text(copyStory), "abc\r");
  InterfacePtr<ITextFrameColumn> column = Column(copies.At(0));
  ASSERT_EQ(column->GetFrameListCount(), 3);
  for (int32 i = 0; i < 3; ++i) EXPECT_EQ(column->GetFrameListUID(i), text_.TextFrameOf(copies.At(i))) << i;
  // Had the copies joined the old thread as well, this count would be 6.
  EXPECT_EQ(Column(f1)->GetFrameListCount(), 3) << "the old thread keeps its frames";
  EXPECT_EQ(Column(f3)->GetStoryUID(), story);
}

TEST_F(TextFramesTest, DeletingTheLastFrameOfAStoryDeletesTheStory) {
  const UID a = Frame("one", 0);
  const UID story = text_.StoryOf(a);
  const UID b = text_.AddTextFrame(spread_, {0, 100, 100, 150}, story);
  // This one pointer is used through the deletes, the undo and the new frame, so the checks below
  // also show that the list it gives does not go stale.
  InterfacePtr<IStoryList> stories(doc_.GetDocument(), IID_ISTORYLIST);
  ASSERT_EQ(stories->GetUserAccessibleStoryCount(), 1);
  EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(0), story);

  fixture_.Host().GetJournal().Clear();
  ASSERT_EQ(Run(kDeleteCmdBoss, {b}), kSuccess);
  // The journal is not cleared between the two deletes, so this check has to come before a is
  // deleted.
  EXPECT_FALSE(Has("test", "0x21B")) << "the story keeps a frame";
  EXPECT_EQ(Column(a)->GetFrameListCount(), 1);
  ASSERT_EQ(Run(kDeleteCmdBoss, {a}), kSuccess);
  EXPECT_TRUE(Has("test", "0x21B stories [" + std::to_string(story) + "]"));
  EXPECT_FALSE(db_->IsValidUID(story));
  EXPECT_EQ(stories->GetUserAccessibleStoryCount(), 0);

  // The list follows every change of the document's stories: undo brings the story back, a new
  // frame adds one.
  ASSERT_TRUE(fixture_.Undo(db_));
  // One undo takes back the last delete alone: the story returns with a, while b stays deleted.
  ASSERT_EQ(stories->GetUserAccessibleStoryCount(), 1);
  EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(0), story);
  const UID other = text_.StoryOf(Frame("two", 200));
  ASSERT_EQ(stories->GetUserAccessibleStoryCount(), 2);
  EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(0), story);
  EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(1), other);
  // An index equal to the count is answered with kInvalidUID.
  EXPECT_EQ(stories->GetNthUserAccessibleStoryUID(2), kInvalidUID);
}

TEST_F(TextFramesTest, ThreadingMovesTheOwnedItemsOfTheJoinedText) {
  const UID a = Frame("one", 0);
  const UID b = Frame("two", 100);
  const UID storyA = text_.StoryOf(a);
  const UID storyB = text_.StoryOf(b);
  // The order of these inserts sets the positions. The inline goes in at 1 and the note at 3, then
  // the table at 0 moves them to 2 and 4. Behind the three characters of "one" the table, inline
  // and note end up at 3, 5 and 7.
  const UID inlineItem = text_.AddInline(storyB, 1, {0, 0, 10, 10});
  const UID note = text_.AddFootnote(storyB, 3, "note");
  const UID table = text_.AddTable(storyB, 0, 1, 1);
  text_.SetCellText(table, {0, 0}, "cell");
  const UID tableFrame = InterfacePtr<ITableModel>(UIDRef(db_, table), IID_ITABLEMODEL)->GetTableFrameUID();
  doc_.MarkSaved();
  const std::string before = ObjectsOf(*db_);

  ASSERT_EQ(Run(kThreadTextFrameCmdBoss, {a, b}), kSuccess);
  // The first \r, at 9, ends the joined main text. The cell's and the note's text follow it as
  // threads of their own, each with its own \r.
  EXPECT_EQ(Text(storyA), "one\x16t\xEF\xBF\xBCw\x04o\rcell\rnote\r");
  InterfacePtr<ITextModel> model = text_.Model(storyA);
  struct Expected {
    int32 position;
    ClassID itemClass;
    UID uid;
  };
  for (const Expected& e : {Expected{3, kTableFrameBoss, tableFrame}, Expected{5, kInlineBoss, inlineItem},
                            Expected{7, kFootnoteReferenceBoss, note}}) {
    const text::OwnedItem* item = model->GetData().OwnedAt(e.position, e.itemClass);
    ASSERT_TRUE(item) << e.position;
    EXPECT_EQ(item->uid, e.uid) << "the same item, not a copy";
  }
  // The items also hold their own record of where they are, and it has to follow the move: the
  // inline's position goes from 2 to 5, and the note and the table must name storyA.
  EXPECT_EQ(InterfacePtr<IAnchoredItem>(UIDRef(db_, inlineItem), IID_IANCHOREDITEM)->GetAnchorPosition(), 5);
  EXPECT_EQ(InterfacePtr<IAnchoredItem>(UIDRef(db_, note), IID_IANCHOREDITEM)->GetStoryUID(), storyA);
  EXPECT_EQ(InterfacePtr<ITableModel>(UIDRef(db_, table), IID_ITABLEMODEL)->GetStoryUID(), storyA);
  int32 start = 0;
  // The start should come out as 10, just behind the ten units of the main text at 0 to 9. The
  // last output is not wanted here, so null is passed for it.
  ASSERT_TRUE(InterfacePtr<ITableCellThreads>(UIDRef(db_, table), IID_ITABLECELLTHREADS)->GetCellTextRange(1, &start, nullptr));
  EXPECT_EQ(model->GetText(start, 4).GetUTF8String(), "cell");

  ASSERT_TRUE(fixture_.Undo(db_));
  // A single undo must bring back storyB, its text and the items' old positions together, since
  // the join and the moves belong to one step.
  EXPECT_EQ(ObjectsOf(*db_), before);
}

TEST_F(TextFramesTest, ATextFrameInACopiedInlineShowsACopyOfItsStory) {
  // "ab" with an inline at 1 whose frame holds a text frame of "inner"; a second inline at 2 holds
  // a text frame of the outer story itself.
  const UID outer = text_.AddStory("ab");
  const UID inner = text_.AddStory("inner");
  // The text frame hangs on the inline's first child, so the copy is later followed down the same
  // path: owned item, first child, text frame, story.
  const UID holder = layout::ChildrenOf(db_, text_.AddInline(outer, 1, {0, 0, 50, 20})).at(0);
  const UID innerFrame = text::NewTextFrame(db_, holder, inner);
  const UID selfHolder = layout::ChildrenOf(db_, text_.AddInline(outer, 2, {0, 0, 50, 20})).at(0);
  // From here the outer story contains a frame that shows the outer story, so a copy that followed
  // frames into their stories without a limit would not finish.
  text::NewTextFrame(db_, selfHolder, outer);
  const UID target = text_.AddStory("");
  fixture_.Host().GetJournal().Clear();

  InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyTextCmdBoss));
  InterfacePtr<IUIDData>(copy, IID_IUIDDATA)->Set(UIDRef(db_, outer));
  // The outer story is now a, two inlines, b and the final \r. The range [0, 4) takes the first
  // four and leaves the \r behind.
  InterfacePtr<IRangeData>(copy, IID_ISOURCERANGEDATA)->Set(0, 4);
  // An empty range replaces nothing: the copied text goes in before the target's own final \r.
  InterfacePtr<IRangeData>(copy, IID_IDESTRANGEDATA)->Set(0, 0);
  copy->SetItemList(UIDList(UIDRef(db_, target)));
  ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);

  const text::OwnedItem* copied = text_.Model(target)->GetData().OwnedAt(1, kInlineBoss);
  ASSERT_TRUE(copied);
  const UID copiedFrame = text::TextFrameOf(db_, layout::ChildrenOf(db_, copied->uid).at(0));
  ASSERT_NE(copiedFrame, kInvalidUID);
  const UID copiedStory = text::StoryOf(db_, copiedFrame);
  EXPECT_NE(copiedStory, inner);
  EXPECT_EQ(Text(copiedStory), "inner\r");
  // The copied frame must be the only one in the new story's thread; if the copy still pointed at
  // the old story, the next check would find two frames there.
  EXPECT_EQ(text::FramesOf(db_, copiedStory), std::vector<UID>{copiedFrame});
  EXPECT_EQ(text::FramesOf(db_, inner), std::vector<UID>{innerFrame}) << "the source keeps its thread";
  EXPECT_TRUE(Has("test", "0x203 story " + std::to_string(copiedStory)));
  // The frame showing the outer story inside its own inline: copied once more, then it ends.
  EXPECT_EQ(Text(target), "a\xEF\xBF\xBC\xEF\xBF\xBC" "b\r");
}

TEST_F(TextFramesTest, ATextFrameInACopiedGraphicCellShowsACopyOfItsStory) {
  const UID outer = text_.AddStory("x");
  const UID table = text_.AddTable(outer, 0, 1, 1);
  const UID cellFrame = text_.AddGraphicCell(table, {0, 0}, {0, 0, 50, 20});
  const UID inner = text_.AddStory("cell");
  text::NewTextFrame(db_, cellFrame, inner);
  const UID target = text_.AddStory("");
  // Held by value, so the source is a StoryData separate from the one in the model while the copy
  // is made.
  const text::StoryData source = text_.Model(outer)->GetData();
  // Called directly, without a command around it. The two units copied are the table's anchor at 0
  // and the "x" after it.
  text::CopyText(db_, source, 0, 2, target, 0);

  const text::OwnedItem* copied = text_.Model(target)->GetData().OwnedAt(0, kTableFrameBoss);
  ASSERT_TRUE(copied);
  // From the copied anchor to the copied story the way is table frame, table model, graphic cell
  // frame, text frame, story; each link must lead to the copy.
  InterfacePtr<ITableModel> model(InterfacePtr<ITableFrame>(UIDRef(db_, copied->uid), IID_ITABLEFRAME)->GetModelRef(), IID_ITABLEMODEL);
  const UID copiedStory = text::StoryOf(db_, text::TextFrameOf(db_, model->GetGraphicCellFrame({0, 0})));
  EXPECT_NE(copiedStory, inner);
  EXPECT_EQ(Text(copiedStory), "cell\r");
  EXPECT_EQ(text::FramesOf(db_, inner).size(), 1u);
}

}  // namespace
}  // namespace texttest
