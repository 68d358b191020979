// Composition: lines, their breaks and frames, the frames' shares of the text, overset, and
// recomposition after text and geometry changes.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/layout/IGeometry.h"
#include "host/testing/StyleBuilder.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/StoryData.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

constexpr uint32 kPointSize = 0x1B03;
constexpr uint32 kHyphenate = 0x1B1F;
constexpr uint32 kStartPosition = 0x1B37;

// At 10 pt a letter advances 5 pt and a line is 12 pt high: a 100 pt wide frame holds 20 letters.
constexpr PMReal kWidth = 100;

struct Line {
  int32 start;
  int32 span;
  int32 breakKind;
  bool hyphenated;
  int32 frame;
  friend bool operator==(const Line&, const Line&) = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << "{" << line.start << ", " << line.span << ", kind " << line.breakKind
             << (line.hyphenated ? ", hyphen" : "") << ", frame " << line.frame << "}";
}

struct Case {
  std::string name;
  std::string text;
  std::vector<PMReal> frameHeights;
  bool hyphenate;
  // (paragraph start, start position value) pairs.
  std::vector<std::pair<int32, int32>> startPositions;
  std::vector<Line> lines;
  // Per frame: text start and span.
  std::vector<std::pair<int32, int32>> columns;
  int32 overset;
};

class ComposerTest : public ::testing::Test {
protected:
  ComposerTest() : text_(doc_), db_(doc_.GetDataBase()), spread_(doc_.GetSpreads().at(0)) {}

  // A story threaded through frames of the heights, one below the other, in 10 pt text (or the
  // default 12 pt: a letter advances 6 pt, a line is 14.4 pt high).
  UID Thread(const std::string& content, const std::vector<PMReal>& heights, bool tenPoint = true) {
    UID story = kInvalidUID;
    PMReal top = 0;
    for (PMReal height : heights) {
      const UID frame = text_.AddTextFrame(spread_, {0, top, kWidth, top + height}, story);
      frames_.push_back(frame);
      if (story == kInvalidUID) story = text_.StoryOf(frame);
      top += height + 10;
    }
    text_.Insert(story, 0, content);
    if (tenPoint) {
      text_.ApplyAttribute(story, 0, Length(story), StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, 10.0));
    }
    return story;
  }
  int32 Length(UID story) { return text_.Model(story)->GetPrimaryStoryThreadSpan() - 1; }
  template <class I>
  void Paragraph(UID story, int32 start, uint32 attribute, int32 value) {
    const int32 length = text_.Model(story)->GetData().ParagraphEnd(start) - start - 1;
    text_.ApplyAttribute(story, start, length, StyleBuilder::Attribute<I>(attribute, value), kParaAttrStrandBoss);
  }
  static std::vector<Line> Lines(const text::Composition& composition) {
    std::vector<Line> lines;
    for (const text::ComposedLine& l : composition.lines) {
      lines.push_back({l.start, l.span, l.breakKind, l.hyphenated, l.frame});
    }
    return lines;
  }

  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
  UID spread_;
  std::vector<UID> frames_;
};

class ComposerCaseTest : public ComposerTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ComposerCaseTest, FillsTheThreadedFrames) {
  const Case& c = GetParam();
  const UID story = Thread(c.text, c.frameHeights);
  Paragraph<ITextAttrHyphenMode>(story, 0, kHyphenate, c.hyphenate ? 1 : 0);
  for (auto [start, value] : c.startPositions) Paragraph<ITextAttrKeepMode>(story, start, kStartPosition, value);

  const text::Composition composition = text::ComposeStory(db_, story);
  EXPECT_EQ(Lines(composition), c.lines);
  EXPECT_EQ(composition.Overset(), c.overset);
  for (size_t f = 0; f < c.columns.size(); ++f) {
    InterfacePtr<ITextFrameColumn> column(UIDRef(db_, text_.TextFrameOf(frames_[f])), IID_ITEXTFRAMECOLUMN);
    ASSERT_TRUE(column);
    EXPECT_EQ(std::make_pair(column->TextStart(), column->TextSpan()), c.columns[f]) << "frame " << f;
  }
}

const std::string kTwelve = "overset text";

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerCaseTest,
    ::testing::Values(
        Case{"TwoLineWrap", "aaaa bbbb cccc dddd eeee", {36}, false, {}, {{0, 20, 0, false, 0}, {20, 5, 0, false, 0}},
             {{0, 25}}, 0},
        Case{"HyphenatedBreak", "aaaa bbbb cccc abcdefghij", {36}, true, {},
             {{0, 19, 0, true, 0}, {19, 7, 0, false, 0}}, {{0, 26}}, 0},
        Case{"NoHyphenationWrapsAtTheSpace", "aaaa bbbb cccc abcdefghij", {36}, false, {},
             {{0, 15, 0, false, 0}, {15, 11, 0, false, 0}}, {{0, 26}}, 0},
        Case{"StartPositionNextPage", "one\rtwo", {36, 36}, false, {{4, 2}}, {{0, 4, 0, false, 0}, {4, 4, 2, false, 1}},
             {{0, 4}, {4, 4}}, 0},
        Case{"BreakCharactersForceTheNextFrame", "one\xee\x80\x8ctwo\xee\x80\x8b" "six\nten", {36, 36, 36}, false, {},
             {{0, 4, 2, false, 0}, {4, 4, 1, false, 1}, {8, 4, 0, false, 2}, {12, 4, 0, false, 2}},
             {{0, 4}, {4, 4}, {8, 8}}, 0},
        Case{"ThreadOverThreeFrames",
             "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt",
             {24, 24, 12}, false, {},
             {{0, 20, 0, false, 0}, {20, 20, 0, false, 0}, {40, 20, 0, false, 1}, {60, 20, 0, false, 1},
              {80, 20, 0, false, 2}},
             {{0, 40}, {40, 40}, {80, 20}}, 0},
        Case{"OversetByTwelve", "aaaa bbbb cccc dddd " + kTwelve, {12}, false, {}, {{0, 20, 0, false, 0}}, {{0, 20}},
             12}),
    [](const auto& info) { return info.param.name; });

TEST_F(ComposerTest, GeometryChangesUndoAndRedoRecompose) {
  // 12 pt text (inserted text takes no point size override from its neighbours).
  const UID story = Thread("aaaa bbbb cccc dddd eeee", {15}, false);
  Paragraph<ITextAttrHyphenMode>(story, 0, kHyphenate, 0);
  InterfacePtr<ITextFrameColumn> column(UIDRef(db_, text_.TextFrameOf(frames_[0])), IID_ITEXTFRAMECOLUMN);
  EXPECT_EQ(column->TextSpan(), 15);
  EXPECT_EQ(text::ComposeStory(db_, story).Overset(), 9);

  // The bottom edge moves down one line: the rest of the text comes in.
  InterfacePtr<ICommand> bounds(CmdUtils::CreateCommand(kSetBoundsCmdBoss));
  bounds->SetItemList(UIDList(UIDRef(db_, frames_[0])));
  InterfacePtr<IBoundsCmdData>(bounds, IID_IBOUNDSCMDDATA)->SetBounds({0, 0, kWidth, 30});
  ASSERT_EQ(CmdUtils::ProcessCommand(bounds), kSuccess);
  EXPECT_EQ(column->TextSpan(), 25);
  EXPECT_EQ(text::ComposeStory(db_, story).Overset(), 0);

  // An insert after the first word pushes words over; undo restores the earlier lines, redo the new.
  const text::Composition before = text::ComposeStory(db_, story);
  InterfacePtr<ITextModelCmds> commands(text_.Model(story), IID_ITEXTMODELCMDS);
  InterfacePtr<ICommand> insert(
      commands->InsertCmd(5, std::make_shared<WideString>(PMString("xxxxxxxxxx yyyyyyyyy ").GetWString())));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  const text::Composition after = text::ComposeStory(db_, story);
  EXPECT_EQ(Lines(after), (std::vector<Line>{{0, 16, 0, false, 0}, {16, 15, 0, false, 0}}));
  EXPECT_EQ(after.Overset(), 14) << "\"cccc dddd eeee\" left over";
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(Lines(text::ComposeStory(db_, story)), Lines(before));
  ASSERT_TRUE(fixture_.Redo(db_));
  EXPECT_EQ(Lines(text::ComposeStory(db_, story)), Lines(after));

  // Recomposing from the changed index gives what a full composition gives.
  EXPECT_EQ(Lines(text::Recompose(db_, story, before, 5)), Lines(after));
  EXPECT_EQ(Lines(text::Recompose(db_, story, after, -1)), Lines(after));
}

}  // namespace
}  // namespace texttest
