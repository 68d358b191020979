// Composition: lines, their breaks and frames, the frames' shares of the text, overset, and
// recomposition after text and geometry changes.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/layout/IGeometry.h"
#include "host/testing/StyleBuilder.h"
#include "host/journal/Faults.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/GridAddress.h"
#include "host/tables/ITableUtils.h"
#include "host/tables/TableIDs.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineGeometry.h"
#include "host/text/IComposedLineOwner.h"
#include "host/text/IComposedLineStrand.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/IGlyphRun.h"
#include "host/text/ILineSegment.h"
#include "host/text/IFlaggedLine.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/StoryData.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace texttest {
namespace {

constexpr uint32 kPointSize = 0x1B03;
constexpr uint32 kHyphenate = 0x1B1F;
constexpr uint32 kStartPosition = 0x1B37;
constexpr uint32 kLigatures = 0x1B08;
constexpr uint32 kFontFamily = 0x1B2B;

// The text is set in Courier New without ligatures (every glyph advances 0.6 em): at 10 pt a
// letter advances 6 pt and a line is 12 pt high, so a 120 pt wide frame holds 20 letters.
constexpr PMReal kWidth = 120;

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
  // default 12 pt: a letter advances 7.2 pt, a line is 14.4 pt high).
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
    Monospaced(story, 0, Length(story));
    if (tenPoint) {
      text_.ApplyAttribute(story, 0, Length(story), StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, 10.0));
    }
    return story;
  }
  int32 Length(UID story) { return text_.Model(story)->GetPrimaryStoryThreadSpan() - 1; }
  // Sets the text in Courier New without ligatures.
  void Monospaced(UID story, int32 start, int32 length) {
    StyleBuilder styles(doc_);
    text_.ApplyAttribute(story, start, length,
                         StyleBuilder::Attribute<ITextAttrUID>(kFontFamily, styles.FontFamily("Courier New")));
    text_.ApplyAttribute(story, start, length, StyleBuilder::Attribute<ITextAttrBoolean>(kLigatures, kFalse));
  }
  void Insert(UID story, int32 at, const std::string& what) {
    InterfacePtr<ITextModelCmds> commands(text_.Model(story), IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> insert(commands->InsertCmd(at, std::make_shared<WideString>(PMString(what).GetWString())));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  }
  void SetBounds(UID frame, const PMRect& bounds) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoundsCmdBoss));
    command->SetItemList(UIDList(UIDRef(db_, frame)));
    InterfacePtr<IBoundsCmdData>(command, IID_IBOUNDSCMDDATA)->SetBounds(bounds);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  }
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
        Case{"HyphenatedBreak", "aaaa bbbb cccc paragraphs", {36}, true, {},
             {{0, 19, 0, true, 0}, {19, 7, 0, false, 0}}, {{0, 26}}, 0},
        Case{"NoHyphenationWrapsAtTheSpace", "aaaa bbbb cccc paragraphs", {36}, false, {},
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

TEST_F(ComposerTest, TheFrameListKeepsItsCompositionAndRecomposesFromTheDamage) {
  const UID story = Thread("aaaa bbbb cccc dddd eeee\rffff gggg hhhh iiii jjjj kkkk", {36, 36});
  InterfacePtr<IFrameList> frames(UIDRef(db_, story), IID_IFRAMELIST);
  InterfacePtr<IFrameListComposer> composer(frames, IID_IFRAMELISTCOMPOSER);
  ASSERT_TRUE(frames && composer);
  EXPECT_EQ(frames->GetFirstDamagedIndex(), 0) << "never composed";
  composer->RecomposeThruLastFrame();
  EXPECT_EQ(frames->GetFirstDamagedIndex(), -1);
  EXPECT_EQ(Lines(frames->GetComposition()), Lines(text::ComposeStory(db_, story)));

  // Text commands damage from their first index (the lowest of several); recomposing gives what a
  // full composition gives.
  Insert(story, 35, "xxxxxxxxx ");
  EXPECT_EQ(frames->GetFirstDamagedIndex(), 35);
  Insert(story, 31, "yy ");
  EXPECT_EQ(frames->GetFirstDamagedIndex(), 31);
  composer->RecomposeThruLastFrame();
  EXPECT_EQ(frames->GetFirstDamagedIndex(), -1);
  const text::Composition inserted = text::ComposeStory(db_, story);
  EXPECT_EQ(Lines(frames->GetComposition()), Lines(inserted));
  EXPECT_EQ(frames->GetComposition().Overset(), inserted.Overset());

  // Geometry, undo and redo damage it all; the host's queries recompose by themselves.
  SetBounds(frames_[1], {0, 46, kWidth, 58});
  EXPECT_EQ(frames->GetFirstDamagedIndex(), 0);
  InterfacePtr<ITextFrameColumn> second(UIDRef(db_, text_.TextFrameOf(frames_[1])), IID_ITEXTFRAMECOLUMN);
  EXPECT_EQ(InterfacePtr<IFrameList>(second->QueryFrameList()).get(), frames.get());
  EXPECT_EQ(second->TextSpan(), text::ComposeStory(db_, story).frames.at(1).span);
  EXPECT_EQ(frames->GetFirstDamagedIndex(), -1);
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(frames->GetFirstDamagedIndex(), 0);
  EXPECT_EQ(Lines(frames->GetComposition()), Lines(inserted));
  ASSERT_TRUE(fixture_.Undo(db_));
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(Lines(frames->GetComposition()), Lines(text::ComposeStory(db_, story)));
  EXPECT_EQ(Length(story), 54);
  ASSERT_TRUE(fixture_.Redo(db_));
  EXPECT_EQ(Lines(frames->GetComposition()), Lines(text::ComposeStory(db_, story)));
  EXPECT_EQ(Length(story), 64);
}

TEST_F(ComposerTest, ComposedLineObjectsAnswerFromTheComposition) {
  const UID story = Thread("aaaa bbbb cccc paragraphs\rnext", {24, 24});
  Paragraph<ITextAttrHyphenMode>(story, 0, kHyphenate, 1);
  InterfacePtr<IComposedLineStrand> strand(UIDRef(db_, story), IID_ICOMPOSEDLINESTRAND);
  ASSERT_TRUE(strand);
  ASSERT_EQ(strand->GetLineCount(), 3);
  EXPECT_EQ(strand->GetLineIndexHolding(20), 1);
  EXPECT_EQ(strand->QueryLine(3), nullptr);

  // The hyphenated first line: its characters, then a hyphen glyph; no ending glyph.
  InterfacePtr<IComposedLine> first(strand->QueryLineHolding(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(std::make_tuple(first->GetTextIndex(), first->GetCharCount(), first->GetBreakKind()), std::make_tuple(0, 19, 0));
  EXPECT_TRUE(first->EndsInHyphenation());
  EXPECT_EQ(first->GetFrameUID(), text_.TextFrameOf(frames_[0]));
  InterfacePtr<IGlyphRun> firstRun(first, IID_IGLYPHRUN);
  ASSERT_EQ(firstRun->GetGlyphCount(), 20);
  EXPECT_EQ(firstRun->GetGlyphIDs()[0], 'a');
  EXPECT_EQ(firstRun->GetGlyphIDs()[19], '-');

  // The second line ends in its U+000D: a -1 glyph whose advance the run's width includes.
  InterfacePtr<IComposedLine> line(strand->QueryLineHolding(22));
  ASSERT_TRUE(line);
  EXPECT_EQ(std::make_tuple(line->GetLineIndex(), line->GetTextIndex(), line->GetCharCount()), std::make_tuple(1, 19, 7));
  EXPECT_FALSE(line->EndsInHyphenation());
  EXPECT_EQ(line->GetXPosition(), 0);
  InterfacePtr<IGlyphRun> run(line, IID_IGLYPHRUN);
  ASSERT_EQ(run->GetGlyphCount(), 7);
  EXPECT_EQ(std::vector<int32>(run->GetGlyphIDs(), run->GetGlyphIDs() + 7), (std::vector<int32>{'g', 'r', 'a', 'p', 'h', 's', -1}));
  const PMReal lastAdvance = static_cast<int32>(run->GetXPositions()[6]) / 65536.0;
  EXPECT_DOUBLE_EQ(run->GetWidth(0) - lastAdvance, line->GetWidth());
  EXPECT_DOUBLE_EQ(line->GetWidth(), 36);
  EXPECT_EQ(run->GetWidth(1), 0);

  // Its segment, from the line (0x2AA) and from its owner (0x24C), whose text model is the story's.
  InterfacePtr<ILineSegment> segment(line, IID_ILINESEGMENT);
  EXPECT_EQ(std::make_pair(segment->GetTop(), segment->GetBottom()), std::make_pair(12.0, 24.0));
  InterfacePtr<IComposedLineOwner> owner(line->QueryOwner());
  ASSERT_TRUE(owner);
  InterfacePtr<ITextModel> model(owner->QueryTextModel());
  EXPECT_EQ(model.get(), text_.Model(story));
  InterfacePtr<IComposedLineGeometry> geometry(owner, IID_ICOMPOSEDLINEGEOMETRY);
  EXPECT_EQ(geometry->GetLineSeg(), PMLineSeg(12, 24));
  EXPECT_EQ(geometry->GetLineSeg().DeltaY(), 12);

  // The frame holding an index, and the graphic frame above it; the overset test.
  InterfacePtr<IFrameList> frames(strand->QueryFrameList());
  const UID holding = frames->GetFrameHolding(27);
  EXPECT_EQ(holding, text_.TextFrameOf(frames_[1]));
  EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(db_, holding), IID_IHIERARCHY)->GetParentUID(), frames_[1]);
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  EXPECT_FALSE(utils->IsOverset(frames));
  SetBounds(frames_[1], {0, 34, kWidth, 40});
  EXPECT_TRUE(utils->IsOverset(frames));
  EXPECT_EQ(frames->GetFrameHolding(27), kInvalidUID);
  EXPECT_EQ(strand->QueryLineHolding(27), nullptr);
  EXPECT_FALSE(utils->IsOverset(nullptr));
}

TEST_F(ComposerTest, AFlaggedLineStaysFlaggedThroughRecomposition) {
  const UID story = Thread("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii", {60});
  fixture_.Host()->GetFaults().FlagLine(db_, story, 1);
  InterfacePtr<IComposedLineStrand> strand(UIDRef(db_, story), IID_ICOMPOSEDLINESTRAND);
  const auto flagged = [&](int32 n) {
    InterfacePtr<IComposedLine> line(strand->QueryLine(n));
    InterfacePtr<IFlaggedLine> query(line, IID_IFLAGGEDLINE);
    return std::make_tuple(bool(query->IsFlagged()), query->GetStartMark(), query->GetEndMark());
  };
  const auto no = std::make_tuple(false, 0, 0);
  EXPECT_EQ(flagged(0), no);
  EXPECT_EQ(flagged(1), std::make_tuple(true, 1, 1));
  EXPECT_EQ(flagged(2), no);
  Insert(story, 0, "zzzz ");
  InterfacePtr<IComposedLine> second(strand->QueryLine(1));
  EXPECT_EQ(second->GetTextIndex(), 20);
  EXPECT_EQ(flagged(1), std::make_tuple(true, 1, 1));
  EXPECT_EQ(flagged(0), no);
}

TEST_F(ComposerTest, ATableStandsOnItsOwnLineAsHighAsItsRowsAndTheTextAfterItFollowsBelow) {
  const UID story = Thread("ab\rcd", {100});
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  ASSERT_NE(tables->InsertTable(text_.Model(story), 3, 3, 2, 0, 0, 20.0, 40.0, kTextCellContentBoss, 1), kInvalidUID);
  const text::Composition composition = text::ComposeStory(db_, story);
  ASSERT_EQ(composition.lines.size(), 3u);
  const text::ComposedLine& table = composition.lines[1];
  EXPECT_EQ(std::make_pair(table.start, table.span), std::make_pair(3, 1));
  EXPECT_DOUBLE_EQ(table.bottom - table.top, 3 * 1.5 * table.pointSize);
  EXPECT_EQ(composition.lines[2].start, 4) << "\"cd\" after the table";
  EXPECT_DOUBLE_EQ(composition.lines[2].top, table.bottom);
  // Too high for the frame's rest: the table's line is overset.
  SetBounds(frames_[0], {0, 0, kWidth, 40});
  EXPECT_EQ(text::ComposeStory(db_, story).lines.size(), 1u);
}

// The horizontal scale is a factor and tracking and kerning are in ems, as content XML carries
// them (CHSCALE 150 is 1.5, CTRACKING 50 is 0.05); their automatic values add nothing. "aaaa"
// in 10 pt Courier New advances 6 pt a letter; the middle two letters carry the setting. The line's
// places end with where its text ends, twice (before and after its end mark).
TEST_F(ComposerTest, ScaleTrackingAndKerningWidenTheLettersThatCarryThem) {
  struct Row {
    const char* what;
    uint32 attribute;
    PMReal value;
    std::vector<PMReal> charX;
  };
  const Row rows[] = {
      {"the default", 0, 0, {0, 6, 12, 18, 24, 24}},
      {"scale 1.5", 0x1B06, 1.5, {0, 6, 15, 24, 30, 30}},
      {"scale 1 (100%)", 0x1B06, 1, {0, 6, 12, 18, 24, 24}},
      {"tracking 0.05 em", 0x1B0B, 0.05, {0, 6, 12.5, 19, 25, 25}},
      {"automatic tracking", 0x1B0B, -9999, {0, 6, 12, 18, 24, 24}},
      {"kerning -0.1 em", 0x1B13, -0.1, {0, 6, 11, 16, 22, 22}},
      {"automatic kerning", 0x1B13, 1e8, {0, 6, 12, 18, 24, 24}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const UID story = Thread("aaaa", {36});
    if (row.attribute != 0)
      text_.ApplyAttribute(story, 1, 2, StyleBuilder::Attribute<ITextAttrRealNumber>(row.attribute, row.value));
    const text::Composition composition = text::ComposeStory(db_, story);
    ASSERT_EQ(composition.lines.size(), 1u);
    std::vector<PMReal> charX = composition.lines[0].charX;
    for (PMReal& x : charX) x -= composition.lines[0].charX.front();
    EXPECT_EQ(charX, row.charX);
  }
}

TEST_F(ComposerTest, ATextCellsRowGrowsWithTheLinesOfItsText) {
  const UID story = Thread("ab\r", {300});
  const UID table = text_.AddTable(story, 3, 2, 2);
  // 100 pt columns hold 94 pt of text: 15 letters of 10 pt Courier New a line, three lines.
  text_.SetCellText(table, GridAddress{0, 1}, "aaaa bbbb cccc dddd eeee ffff gggg hhhh");
  const int32 all = text_.Model(story)->TotalLength();
  Monospaced(story, 0, all);
  text_.ApplyAttribute(story, 0, all, StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, 10.0));
  InterfacePtr<ITextModel> model(text_.Model(story));
  const text::Composition composition = text::ComposeStory(db_, story);
  ASSERT_GE(composition.lines.size(), 2u);
  const text::ComposedLine& line = composition.lines[1];
  const text::OwnedItem* anchor = model->GetData().OwnedAt(3);
  ASSERT_TRUE(anchor);
  const std::vector<PMReal> rows = text::TableRowHeights(db_, story, anchor->uid, 10);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_DOUBLE_EQ(rows[0], 3 * 12 + 2 * text::kCellPadding * 10) << "three lines and the padding";
  EXPECT_DOUBLE_EQ(rows[1], 15) << "empty cells: one empty line each, 1.5 times the point size with the padding";
  EXPECT_DOUBLE_EQ(line.bottom - line.top, rows[0] + rows[1]);
}

TEST_F(ComposerTest, FootnoteTextIsComposedBelowTheFrameShowingItsReference) {
  // Two lines in the first frame; the footnote's reference in the second line, its text in 12 pt
  // (a letter advances 7.2 pt, a line is 14.4 pt high): "first second " and "third\r".
  const UID story = Thread("aaaa bbbb cccc dddd eeee", {40, 40});
  const std::vector<Line> primary = Lines(text::ComposeStory(db_, story));
  ASSERT_EQ(primary.size(), 2u);
  text_.AddFootnote(story, 22, "first second third");
  const int32 note = text_.Model(story)->GetPrimaryStoryThreadSpan();
  Monospaced(story, note, 18);
  const text::Composition composition = text::ComposeStory(db_, story);
  EXPECT_EQ(Lines(composition), (std::vector<Line>{{0, 20, 0, false, 0}, {20, 6, 0, false, 0}, {note, 13, 0, false, 0},
                                                   {note + 13, 6, 0, false, 0}}));
  EXPECT_EQ(composition.frames[0].span, 26) << "the footnote takes no room from the frame's text";
  EXPECT_DOUBLE_EQ(composition.lines[2].top, 40);
  EXPECT_DOUBLE_EQ(composition.lines[3].top, 40 + 14.4);

  // Through the frame list: the line holding a footnote index and the frame holding it.
  InterfacePtr<IComposedLineStrand> strand(UIDRef(db_, story), IID_ICOMPOSEDLINESTRAND);
  InterfacePtr<IFrameList> frames(strand->QueryFrameList());
  EXPECT_EQ(strand->GetLineIndexHolding(note + 14), 3);
  EXPECT_EQ(frames->GetFrameHolding(note), text_.TextFrameOf(frames_[0]));
  EXPECT_FALSE(InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->IsOverset(frames));

  // Two empty paragraphs before move the reference's line (14.4 pt high: the reference is in
  // 12 pt) to the second frame, and the footnote with it.
  Insert(story, 0, "\r\r");
  ASSERT_EQ(strand->GetLineCount(), 6);
  InterfacePtr<IComposedLine> first(strand->QueryLineHolding(note + 2));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetFrameUID(), text_.TextFrameOf(frames_[1]));
  EXPECT_DOUBLE_EQ(InterfacePtr<ILineSegment>(first, IID_ILINESEGMENT)->GetTop(), 90);
  // With its reference in overset text the footnote has no lines (the frame holds no line: only
  // the two empty paragraphs of the first frame are left).
  SetBounds(frames_[1], {0, 50, kWidth, 60});
  EXPECT_EQ(strand->GetLineCount(), 2);
  EXPECT_EQ(strand->QueryLineHolding(note + 2), nullptr);
}

// The hostile shapes of a paragraph: what composing it costs, counted in composition steps, grows
// with its length, not with its square, in a frame, a table cell and a footnote alike.
enum class Where { kFrame, kCell, kFootnote };

struct Shape {
  std::string name;
  // The paragraph's text of about n characters.
  std::function<std::string(int32 n)> text;
  bool hyphenate = false;
  // Every other character set apart by a formatting change (a run of its own).
  bool alternateRuns = false;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

std::string Repeat(const std::string& piece, int32 n) {
  std::string text;
  for (int32 i = 0; i < n; i += static_cast<int32>(piece.size())) text += piece;
  return text;
}

class ComposerShapeTest : public ComposerTest, public ::testing::WithParamInterface<std::tuple<Shape, Where>> {
protected:
  // The steps composing the paragraph took, and its composition (for a cell: its table's line).
  uint64 ComposeSteps(int32 n, text::Composition* composed = nullptr) {
    const auto& [shape, where] = GetParam();
    const std::string text = shape.text(n);
    // One frame tall enough for every line, so that all of the text is composed.
    const UID story = Thread(where == Where::kFrame ? text : "ab", {1e6});
    int32 start = 0, length = Length(story);
    UID anchor = kInvalidUID;
    if (where == Where::kCell) {
      const UID table = text_.AddTable(story, 2, 1, 2);
      text_.SetCellText(table, GridAddress{0, 0}, text);
      anchor = text_.Model(story)->GetData().OwnedAt(2)->uid;
    } else if (where == Where::kFootnote) {
      text_.AddFootnote(story, 1, text);
    }
    const int32 all = text_.Model(story)->TotalLength();
    if (where != Where::kFrame) {
      // The cell's or the footnote's text follows the primary text.
      start = text_.Model(story)->GetPrimaryStoryThreadSpan();
      length = all - start;
    }
    Monospaced(story, 0, all);
    text_.ApplyAttribute(story, 0, all, StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, 10.0));
    Paragraph<ITextAttrHyphenMode>(story, start, kHyphenate, shape.hyphenate ? 1 : 0);
    if (shape.alternateRuns) {
      for (int32 i = start + 1; i < start + length; i += 2) {
        text_.ApplyAttribute(story, i, 1, StyleBuilder::Attribute<ITextAttrBoolean>(kLigatures, kTrue));
      }
    }
    const uint64 before = text::CompositionSteps();
    if (where == Where::kCell) {
      (void)text::TableRowHeights(db_, story, anchor, 10);
    } else {
      text::Composition composition = text::ComposeStory(db_, story);
      if (composed) *composed = std::move(composition);
    }
    return text::CompositionSteps() - before;
  }
};

TEST_P(ComposerShapeTest, CostsStepsInProportionToTheParagraphsLength) {
  const uint64 once = ComposeSteps(1500);
  const uint64 twice = ComposeSteps(3000);
  ASSERT_GT(once, 0u);
  EXPECT_LT(double(twice) / double(once), 2.5) << once << " steps for 1500 characters, " << twice << " for 3000";
}

TEST_P(ComposerShapeTest, EveryLineDrawsTheGlyphsOfItsShapedCharacters) {
  if (std::get<Where>(GetParam()) == Where::kCell) GTEST_SKIP() << "a cell's lines are not the story's";
  text::Composition composition;
  ComposeSteps(600, &composition);
  InterfacePtr<ITextModel> model(text_.Model(text_.StoryOf(frames_.back())));
  const std::u16string& units = model->GetData().Units();
  ASSERT_GT(composition.lines.size(), 10u);
  for (const text::ComposedLine& line : composition.lines) {
    std::vector<int32> shown, drawn;
    for (int32 i = line.start; i < line.start + line.span; ++i) {
      const char16_t c = units[static_cast<size_t>(i)];
      if (c >= 0x20 && c != 0x2029 && (c < 0xE000 || c > 0xF8FF) && c != 0xFFFC) shown.push_back(i);
    }
    for (const text::GlyphRun& run : line.runs) {
      for (int32 character : run.characters) {
        if (character != text::GlyphRun::kHyphenGlyph) drawn.push_back(character);
      }
    }
    EXPECT_EQ(drawn, shown) << "line at " << line.start;
  }
}

std::string ShapeTestName(const ::testing::TestParamInfo<std::tuple<Shape, Where>>& info) {
  static const char* const kWhere[] = {"InAFrame", "InACell", "InAFootnote"};
  return std::get<Shape>(info.param).name + kWhere[static_cast<int>(std::get<Where>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ComposerShapeTest,
    ::testing::Combine(
        ::testing::Values(Shape{"WordsOfOneCharacterRuns", [](int32 n) { return Repeat("abcdefg ", n); }, false, true},
                          Shape{"UnshapedEveryOtherCharacter",
                                [](int32 n) { return Repeat(std::string("a\x01" "a\xee\x80\x80" "a\x01" "a "), n); }},
                          Shape{"OneHyphenatedWord", [](int32 n) { return std::string(static_cast<size_t>(n), 'a'); }, true},
                          Shape{"OneWordNotHyphenated", [](int32 n) { return std::string(static_cast<size_t>(n), 'a'); }}),
        ::testing::Values(Where::kFrame, Where::kCell, Where::kFootnote)),
    ShapeTestName);

TEST_F(ComposerTest, ACellsLinesStopAtTheHeightOfTheStorysTallestFrame) {
  // Two frames, 100 and 200 pt high; a cell of 2,000 ten-point lines (12 pt each).
  const UID story = Thread("ab", {100, 200});
  const UID table = text_.AddTable(story, 2, 1, 2);
  text_.SetCellText(table, GridAddress{0, 0}, Repeat("aaaa bbbb cccc ", 30000));
  const int32 all = text_.Model(story)->TotalLength();
  Monospaced(story, 0, all);
  text_.ApplyAttribute(story, 0, all, StyleBuilder::Attribute<ITextAttrRealNumber>(kPointSize, 10.0));
  const int32 start = text_.Model(story)->GetPrimaryStoryThreadSpan();
  const std::vector<text::ComposedLine> lines = text::ComposeCell(db_, story, start, 30000, {0, 0, 100, 0}, 10);
  // The first line that reaches 200 pt below the top is the last: 17 lines, 204 pt.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_DOUBLE_EQ(lines.back().bottom - lines.front().top, 204);
  EXPECT_EQ(lines.back().start, start + 16 * 15);
  // The row is too high for either frame: the table's line is overset, as it was with every line.
  const text::Composition composition = text::ComposeStory(db_, story);
  EXPECT_EQ(Lines(composition), (std::vector<Line>{{0, 2, 0, false, 0}})) << "the text before the table only";
}

TEST_F(ComposerTest, FootnoteLinesStopWhereTheirAreaAsHighAsTheFrameEnds) {
  // A 40 pt high frame; a footnote of 100 lines of 12 pt text (14.4 pt each): three lines reach
  // 43.2 pt below the frame, the rest is overset; a second footnote of the frame gets none.
  const UID story = Thread("aaaa bbbb", {40});
  text_.AddFootnote(story, 2, Repeat("aaaa bbbb cccc ", 1500));
  text_.AddFootnote(story, 7, "second");
  const int32 note = text_.Model(story)->GetPrimaryStoryThreadSpan();
  Monospaced(story, note, text_.Model(story)->TotalLength() - note);
  const text::Composition composition = text::ComposeStory(db_, story);
  EXPECT_EQ(Lines(composition), (std::vector<Line>{{0, 12, 0, false, 0}, {note, 15, 0, false, 0},
                                                   {note + 15, 15, 0, false, 0}, {note + 30, 15, 0, false, 0}}));
  EXPECT_DOUBLE_EQ(composition.lines.back().bottom, 40 + 3 * 14.4);
}

}  // namespace
}  // namespace texttest
