// Stories: the index space, characters, text edit commands with their notifications and undo,
// and the rule that inserted text takes the host's attributes but never the plug-ins'.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/data/IIntData.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/Dump.h"
#include "host/journal/Faults.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/commands/CommandProcessor.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIterator.h"
#include "host/text/detail/StoryData.h"

#include <gtest/gtest.h>

#include <functional>

namespace texttest {
namespace {

// Puts small stories through direct model edits and text commands, and checks the text, attribute
// runs and notifications that result. Cmds builds a command, Process runs it, and Text or
// Overrides reads the story back. Where an edit must fail or be undone, the string from ObjectsOf
// taken before it is compared with the one after. Most tests give a story a known set of
// attributes first, so the expected positions follow from the text they insert.
class TextModelTest : public ::testing::Test {
protected:
  TextModelTest() : text_(doc_), db_(doc_.GetDataBase()) {}

  UIDRef Story(UID uid) const { return UIDRef(db_, uid); }
  InterfacePtr<ITextModel> Model(UID story) const { return text_.Model(story); }
  InterfacePtr<ITextModelCmds> Cmds(UID story) const { return InterfacePtr<ITextModelCmds>(Story(story), IID_ITEXTMODELCMDS); }
  std::string Text(UID story) const {
    InterfacePtr<ITextModel> model = Model(story);
    return model->GetText(0, model->TotalLength()).GetUTF8String();
  }
  // The character overrides at the index.
  std::shared_ptr<const AttributeBossList> Overrides(UID story, int32 index, int32* length = nullptr, int32* start = nullptr) {
    // The static_cast is right only because the IID asked for names the same interface, so the two
    // have to change together.
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(Model(story)->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    return strand->GetLocalOverrides(index, length, start);
  }
  // Commands arrive as raw pointers, from Cmds or from a step's forget(); held keeps the command
  // in an InterfacePtr for the length of the call.
  ErrorCode Process(ICommand* command) {
    InterfacePtr<ICommand> held(command);
    return CmdUtils::ProcessCommand(held);
  }
  // The error code is global, so a failure that a case expects has to be cleared before the next
  // command runs.
  void ClearError() { ErrorUtils::PMSetGlobalErrorCode(kSuccess); }

  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
};

TEST_F(TextModelTest, IndexSpaceCountsTheFinalCharacterAndReadsCodePoints) {
  const UID story = text_.AddStory();
  InterfacePtr<ITextModel> model = Model(story);
  EXPECT_EQ(model->TotalLength(), 1);
  EXPECT_EQ(model->GetUnit(0), kTextChar_CR);

  // A surrogate pair (U+1F600), then a lone high surrogate.
  std::u16string units = u"a\U0001F600b";
  units += char16_t(0xD800);
  text_.Insert(story, 0, "x");
  // Written straight into the story's data and not through a command, so this edit is no part of
  // what the command tests cover.
  model->EditData().Insert(1, units);
  // Seven units: x, a, two for the pair, b, the lone surrogate and the final \r. The pair is at 2
  // and 3, the lone surrogate at 5 and the \r at 6, which is where the story's text ends.
  EXPECT_EQ(model->TotalLength(), 7);
  EXPECT_EQ(model->GetPrimaryStoryThreadSpan(), 7);
  EXPECT_EQ(model->GetStoryTextEnd(), 6);
  int32 count = 0;
  EXPECT_EQ(model->GetCodePoint(2, &count), U'\U0001F600');
  EXPECT_EQ(count, 2);
  EXPECT_EQ(model->GetUnit(2), 0xD83D) << "units are UTF-16, the pair as two";
  EXPECT_EQ(model->GetCodePoint(5), U'\uFFFD') << "a lone surrogate reads as U+FFFD";
  EXPECT_EQ(model->GetUnit(5), 0xD800) << "the stored unit stays";
  std::u32string points;
  // The iterator steps by code point, so it gives six values for the seven units.
  for (TextIterator it(model, 0); it.IsValid(); ++it) points += *it;
  EXPECT_EQ(points, std::u32string(U"xa\U0001F600b\uFFFD\r"));
}

TEST_F(TextModelTest, CommandsOutsideTheEditableTextFailAndChangeNothing) {
  const UID story = text_.AddStory("abc");
  doc_.MarkSaved();
  const std::string before = ObjectsOf(*db_);
  struct Case {
    const char* what;
    // A function and not a finished command, so each command is built only when its turn comes,
    // after the case before it has been cleaned up.
    std::function<ICommand*()> make;
  };
  auto text = std::make_shared<WideString>(std::wstring(L"z"));
  // In "abc" the editable text is [0, 3) and the final character is at 3. Deleting 3 units from 1
  // covers [1, 4) and so takes it in, and inserting at 4 would write behind it.
  const std::vector<Case> cases = {
      {"delete the final character", [&] { return Cmds(story)->DeleteCmd(3, 1); }},
      {"delete a range reaching it", [&] { return Cmds(story)->DeleteCmd(1, 3); }},
      {"insert after it", [&] { return Cmds(story)->InsertCmd(4, text); }},
      {"insert before 0", [&] { return Cmds(story)->InsertCmd(-1, text); }},
      {"an empty delete", [&] { return Cmds(story)->DeleteCmd(1, 0); }},
      {"replace past the end", [&] { return Cmds(story)->ReplaceCmd(2, 5, text); }},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Process(c.make()), kSuccess) << c.what;
    ClearError();
    EXPECT_EQ(ObjectsOf(*db_), before) << c.what;
  }
  EXPECT_EQ(Text(story), "abc\r");
  // Inserting at the final character's index is allowed: it writes before it.
  EXPECT_EQ(Process(Cmds(story)->InsertCmd(3, text)), kSuccess);
  EXPECT_EQ(Text(story), "abcz\r");
}

TEST_F(TextModelTest, EditsNotifyTheStoryAndUndoRestoresItExactly) {
  const UID story = text_.AddStory("Hello world");
  fixture_.ObserveStory(Story(story));
  doc_.MarkSaved();
  const std::string before = ObjectsOf(*db_);
  fixture_.Host().GetJournal().Clear();
  ASSERT_EQ(Process(Cmds(story)->ReplaceCmd(6, 5, std::make_shared<WideString>(std::wstring(L"there")))), kSuccess);
  EXPECT_EQ(Text(story), "Hello there\r");
  // A replace counts as one change: a single Update and LazyUpdate, not one pair for the removal
  // and another for the insertion.
  EXPECT_EQ(fixture_.Texts("test"), (std::vector<std::string>{"Update 0x202 change 0x7F000D10", "LazyUpdate 0x202"}));

  fixture_.Host().GetJournal().Clear();
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(ObjectsOf(*db_), before);
  EXPECT_EQ(fixture_.Texts("test"), (std::vector<std::string>{"Update 0x202 change 0x7F000D10", "LazyUpdate 0x202"}))
      << "undo delivers the update and the lazy update again";
  ASSERT_TRUE(fixture_.Redo(db_));
  EXPECT_EQ(Text(story), "Hello there\r");
}

// One row per step of the run table; each step is undone afterwards to the state before it.
TEST_F(TextModelTest, RunTableStepsAndTheirUndo) {
  // "abcdefghij": colour 1 over all of it, the tag on [2, 6).
  const UID story = text_.AddStory("abcdefghij");
  const UID other = text_.AddStory("0123");
  // Kept in a variable because the insert step later compares the inherited colour with this very
  // attribute.
  InterfacePtr<IPMUnknown> colour = TextBuilder::IntAttribute(kTextAttrColorBoss, 1);
  text_.ApplyAttribute(story, 0, 10, colour);
  text_.ApplyAttribute(story, 2, 4, TextFixture::Tag("body", 7));
  doc_.MarkSaved();

  InterfacePtr<ITextAttributeUtils> attrUtils(UtilsBoss::QueryUtils<ITextAttributeUtils>());
  struct Step {
    const char* what;
    std::function<ICommand*()> make;
    std::function<void()> check;
  };
  // Each step works on what the one before left, so their order is part of the expected values.
  // The lambdas capture by reference and read the story when they are called, not when the table
  // is built.
  const std::vector<Step> steps = {
      {"apply a size to the middle of a run splits it",
       [&] {
         InterfacePtr<IPMUnknown> size = TextBuilder::IntAttribute(kTextAttrSizeBoss, 12);
         return attrUtils->BuildApplyTextAttrCmd(Model(story), 3, 2, size, kCharAttrStrandBoss);
       },
       [&] {
         int32 length = 0, start = 0;
         auto list = Overrides(story, 4, &length, &start);
         EXPECT_TRUE(list->ContainsAttribute(kTextAttrSizeBoss));
         EXPECT_TRUE(list->ContainsAttribute(kTagAttrBoss));
         // The size covers [3, 5). The start is the run's first index, while the length counts
         // from the index asked for: from 4 to the end at 5 is 1.
         EXPECT_EQ(start, 3);
         EXPECT_EQ(length, 1);
         EXPECT_FALSE(Overrides(story, 5)->ContainsAttribute(kTextAttrSizeBoss));
       }},
      {"insert at the tag's end takes the colour, not the tag",
       [&] { return Cmds(story)->InsertCmd(6, std::make_shared<WideString>(std::wstring(L"XY"))); },
       [&] {
         EXPECT_EQ(Text(story), "abcdefXYghij\r");
         // Index 6 is the inserted X. The f before it carries both colour and tag, yet only the
         // colour may pass on.
         auto list = Overrides(story, 6);
         EXPECT_TRUE(list->ContainsExact(db_, colour, kTextAttrColorBoss));
         EXPECT_FALSE(list->ContainsAttribute(kTagAttrBoss));
       }},
      {"copy a tagged range keeps the tag",
       [&] {
         InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyTextCmdBoss));
         InterfacePtr<IUIDData>(copy, IID_IUIDDATA)->Set(Story(story));
         // Ranges are start and end, the end not included: [2, 5) is "cde", and it replaces [1,
         // 3), the "12" of "0123", which gives "0cde3".
         InterfacePtr<IRangeData>(copy, IID_ISOURCERANGEDATA)->Set(2, 5);
         InterfacePtr<IRangeData>(copy, IID_IDESTRANGEDATA)->Set(1, 3);
         copy->SetItemList(UIDList(Story(other)));
         // Gives up the local pointer's hold, so the command outlives this lambda and Process can
         // take it.
         return copy.forget();
       },
       [&] {
         EXPECT_EQ(Text(other), "0cde3\r");
         EXPECT_TRUE(Overrides(other, 1)->ContainsAttribute(kTagAttrBoss));
         EXPECT_TRUE(Overrides(other, 3)->ContainsAttribute(kTagAttrBoss));
         // Index 4 is the old "3", which the copied tag must not spread to.
         EXPECT_FALSE(Overrides(other, 4)->ContainsAttribute(kTagAttrBoss));
       }},
      {"clear the tag over a range",
       [&] { return attrUtils->BuildClearTextAttrCmd(Model(story), 0, 4, {kTagAttrBoss}, kCharAttrStrandBoss); },
       [&] {
         // The tag was on [2, 6). Clearing four units from 0 takes it off 2 and 3 and leaves it on
         // 4 and 5, and the colour is untouched.
         EXPECT_FALSE(Overrides(story, 3)->ContainsAttribute(kTagAttrBoss));
         EXPECT_TRUE(Overrides(story, 3)->ContainsAttribute(kTextAttrColorBoss));
         EXPECT_TRUE(Overrides(story, 4)->ContainsAttribute(kTagAttrBoss));
       }},
  };
  std::vector<std::string> states;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Saved before the step runs, so states[i] is what undoing step i has to give back.
    states.push_back(ObjectsOf(*db_));
    ASSERT_EQ(Process(step.make()), kSuccess);
    step.check();
  }
  // The index is compared before it is lowered, so the body runs from the last step down to 0 and
  // the unsigned value is not used after it wraps.
  for (std::size_t i = steps.size(); i-- > 0;) {
    SCOPED_TRACE(steps[i].what);
    ASSERT_TRUE(fixture_.Undo(db_));
    EXPECT_EQ(ObjectsOf(*db_), states[i]);
  }
}

TEST_F(TextModelTest, PlugInClassesNeverPropagateOnInsert) {
  for (ClassID tagClass : {kTagAttrBoss, kInsPointAttrBoss}) {
    SCOPED_TRACE(ToHex(tagClass));
    const UID story = text_.AddStory("ab\rcd");
    // Both attributes cover all five characters, so each insert has tagged text on both sides and
    // a missing tag cannot be put down to the edge of a run.
    text_.ApplyAttribute(story, 0, 5, TextFixture::Tag("t", 1, tagClass));
    text_.ApplyAttribute(story, 0, 5, TextBuilder::IntAttribute(kTextAttrColorBoss, 3));
    // After a character, and at a paragraph start (inherits from the character after).
    for (int32 at : {1, 3}) {
      ASSERT_EQ(Process(Cmds(story)->InsertCmd(at, std::make_shared<WideString>(std::wstring(L"x")))), kSuccess);
      EXPECT_FALSE(Overrides(story, at)->ContainsAttribute(tagClass)) << at;
      // The counterpart of the check above: an insert that took over no attributes at all would
      // pass that one but not this.
      EXPECT_TRUE(Overrides(story, at)->ContainsAttribute(kTextAttrColorBoss)) << at;
    }
  }
}

TEST_F(TextModelTest, ContainsExactComparesEveryStoredValue) {
  InterfacePtr<IPMUnknown> tag = TextFixture::Tag("headline", 5);
  AttributeBossList list;
  list.ApplyAttribute(tag);
  InterfacePtr<IPMUnknown> renamed = TextFixture::Tag("subhead", 5);
  InterfacePtr<ITestTag> a(tag, kTagDataIID), b(renamed, kTagDataIID);
  ASSERT_TRUE(a->IsEqual(b)) << "the plug-in's own test ignores the name";
  EXPECT_FALSE(list.ContainsExact(db_, renamed, kTagAttrBoss));
  EXPECT_TRUE(list.ContainsExact(db_, TextFixture::Tag("headline", 5), kTagAttrBoss));
  // The list does hold an equal tag, but under another class, and the class asked for decides
  // where to look.
  EXPECT_FALSE(list.ContainsExact(db_, TextFixture::Tag("headline", 5), kInsPointAttrBoss));

  // Replace by class, query, clear.
  list.ApplyAttribute(renamed);
  // A second attribute of the same class takes the place of the first, so the count stays at 1 and
  // the name read below is the new one.
  EXPECT_EQ(list.CountBosses(), 1);
  InterfacePtr<ITestTag> held(static_cast<ITestTag*>(list.QueryByClassID(kTagAttrBoss, kTagDataIID)));
  EXPECT_EQ(held->GetName(), "subhead");
  list.ClearOverride(kTagAttrBoss);
  EXPECT_FALSE(list.ContainsAttribute(kTagAttrBoss));

  // Set only after the tags used above have been made, since it makes creating one fail; Tag must
  // then give a null pointer.
  fixture_.Host()->GetFaults().FailCreateObject(kTagAttrBoss);
  EXPECT_FALSE(TextFixture::Tag("headline", 5)) << "attribute creation fails on demand";
}

}  // namespace
}  // namespace texttest
