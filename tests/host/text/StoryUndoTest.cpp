// Undo and redo of text edits in a long story: every edit kind (inserts, deletions and
// replacements with and without owned anchors, styles, overrides and their clearing), undone and
// redone one step at a time and as one step, and rolled back, must give back the document byte for
// byte: the story's text, runs, threads and owned items, and the hyperlink positions that follow
// the text.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/StyleBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <gtest/gtest.h>

#include <random>

namespace texttest {
namespace {

class StoryUndoTest : public ::testing::Test {
protected:
  StoryUndoTest() : styles_(doc_), text_(doc_), db_(doc_.GetDataBase()) {
    std::string body;
    for (int p = 0; p < 200; ++p) body += "Paragraph " + std::to_string(p) + " says something\r";
    story_ = text_.AddStory(body);
    paragraphStyles_ = {styles_.AddStyle(false, kInvalidUID, "Body"), styles_.AddStyle(false, kInvalidUID, "Head")};
    characterStyle_ = styles_.AddStyle(true, kInvalidUID, "Emph");
    text_.ApplyStyle(story_, 0, 400, paragraphStyles_[1]);
    text_.ApplyAttribute(story_, 100, 900, TextBuilder::IntAttribute(kTextAttrColorBoss, 3));
    text_.ApplyAttribute(story_, 500, 40, TextFixture::Tag("body", 7));
    // Owned anchors: an inline and a footnote with its own thread; deleting across them keeps the
    // whole story for undo, in the same steps as the edits kept as themselves.
    text_.AddInline(story_, 2000, PMRect{0, 0, 20, 20});
    text_.AddFootnote(story_, 3000, "A note");
    doc_.AddHyperlink("Link", doc_.AddTextSource(story_, 1200, 30), doc_.AddURLDestination("Site", "https://example.org/"),
                      true);
    doc_.AddHyperlink("Jump", doc_.AddTextSource(story_, 40, 5), doc_.AddTextDestination("Here", story_, 2500), false);
    doc_.MarkSaved();
  }

  InterfacePtr<ITextModel> Model() const { return text_.Model(story_); }
  InterfacePtr<ITextModelCmds> Cmds() const { return InterfacePtr<ITextModelCmds>(UIDRef(db_, story_), IID_ITEXTMODELCMDS); }

  // A command of a random kind on a random range of the story's own thread (or null when the
  // random range is empty).
  ICommand* RandomEdit(std::mt19937& random) {
    const int32 editable = Model()->GetPrimaryStoryThreadSpan() - 1;
    const auto pick = [&](int32 from, int32 to) { return std::uniform_int_distribution<int32>(from, to)(random); };
    const int32 start = pick(0, editable - 1);
    const int32 length = std::min(pick(1, 60), editable - start);
    static const wchar_t* const kTexts[] = {L"x", L"new words ", L"two\rparagraphs ", L"\r"};
    const auto text = std::make_shared<WideString>(std::wstring(kTexts[pick(0, 3)]));
    InterfacePtr<ITextAttributeUtils> utils(UtilsBoss::QueryUtils<ITextAttributeUtils>());
    switch (pick(0, 8)) {
      case 0:
      case 1: return Cmds()->InsertCmd(pick(0, editable), text);
      case 2: return Cmds()->DeleteCmd(start, length);
      case 3: return Cmds()->ReplaceCmd(start, length, text);
      case 4: return Cmds()->ApplyStyleCmd(start, length, paragraphStyles_[pick(0, 1)], kParaAttrStrandBoss);
      case 5: return Cmds()->ApplyStyleCmd(start, length, characterStyle_, kCharAttrStrandBoss);
      case 6: {
        auto attributes = std::make_shared<AttributeBossList>();
        attributes->ApplyAttribute(TextBuilder::IntAttribute(pick(0, 1) ? kTextAttrColorBoss : kTextAttrSizeBoss, pick(1, 9)));
        return Cmds()->ApplyCmd(start, length, attributes, pick(0, 1) ? kCharAttrStrandBoss : kParaAttrStrandBoss);
      }
      case 7: return Cmds()->ClearOverridesCmd(start, length);
      default: return utils->BuildClearTextAttrCmd(Model(), start, length, {kTextAttrColorBoss}, kCharAttrStrandBoss);
    }
  }

  ErrorCode Process(ICommand* command) {
    InterfacePtr<ICommand> held(command);
    return CmdUtils::ProcessCommand(held);
  }

  TextFixture fixture_;
  DocBuilder doc_;
  StyleBuilder styles_;
  TextBuilder text_;
  IDataBase* db_;
  UID story_ = kInvalidUID;
  std::vector<UID> paragraphStyles_;
  UID characterStyle_ = kInvalidUID;
};

TEST_F(StoryUndoTest, EachEditUndoesAndRedoesToTheDocumentBeforeAndAfterIt) {
  std::mt19937 random(7);
  std::vector<std::string> states{ObjectsOf(*db_)};
  for (int i = 0; i < 80; ++i) {
    ASSERT_EQ(Process(RandomEdit(random)), kSuccess) << "edit " << i;
    states.push_back(ObjectsOf(*db_));
  }
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(fixture_.Undo(db_));
    ASSERT_EQ(ObjectsOf(*db_), states[i - 1]) << "undoing edit " << i - 1;
  }
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(fixture_.Redo(db_));
    ASSERT_EQ(ObjectsOf(*db_), states[i]) << "redoing edit " << i - 1;
  }
}

TEST_F(StoryUndoTest, EditsOfOneStepUndoRedoAndRollBackTogether) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string before = ObjectsOf(*db_);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Process(RandomEdit(random)), kSuccess) << "edit " << i;
    ASSERT_EQ(CmdUtils::EndCommandSequence(sequence), kSuccess);
    const std::string after = ObjectsOf(*db_);
    ASSERT_NE(after, before);
    ASSERT_TRUE(fixture_.Undo(db_));
    EXPECT_EQ(ObjectsOf(*db_), before);
    ASSERT_TRUE(fixture_.Redo(db_));
    EXPECT_EQ(ObjectsOf(*db_), after);

    // The same number of edits again, failing at the end: the sequence's changes are rolled back.
    sequence = CmdUtils::BeginCommandSequence();
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Process(RandomEdit(random)), kSuccess) << "edit " << i;
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    EXPECT_EQ(CmdUtils::EndCommandSequence(sequence), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(ObjectsOf(*db_), after) << "rolled back";
  }
}

}  // namespace
}  // namespace texttest
