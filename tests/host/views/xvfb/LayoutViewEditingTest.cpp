// Editing in a document's layout view through the X server (run under xvfb-run): the selection's
// handles resize a frame along its own axes, the caret stands where the text is drawn and the text
// keys move it, a table's cells take typing, a plug-in tool's feedback shows while it drags, and
// every change of the document repaints the view whatever made it.

#include "LayoutViewWindowFixture.h"

#include "host/commands/CmdUtils.h"
#include "host/journal/Journal.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/native/NativeScreenshot.h"
#include "host/objects/UtilsBoss.h"
#include "host/swatches/IColorData.h"
#include "host/swatches/INamedObject.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/text/IFrameList.h"
#include "host/text/detail/Composer.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextFrameColumn.h"
#include "host/uiservices/UIServicesTestPlugIn.h"
#include "host/views/RectText.h"
#include "host/views/TextPlaces.h"

#include <algorithm>
#include <map>
#include <optional>

namespace hs {
namespace {

constexpr uint32 kSelection = 0x1E5AFF;

class LayoutViewEditing : public LayoutViewWindowFixture {
protected:
  // The window's pixels as they are now.
  std::vector<uint32> Screen() {
    std::vector<uint32> screen;
    int32 width = 0, height = 0;
    Natives().Sync();
    EXPECT_TRUE(Natives().Capture(view_->GetWindow(), screen, width, height));
    return screen;
  }
  // Pixels in the box of the window that differ between two pictures of it by more than a shade.
  int32 Differing(const std::vector<uint32>& a, const std::vector<uint32>& b) {
    int32 differing = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      int32 worst = 0;
      for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(int32((a[i] >> shift) & 0xFF) - int32((b[i] >> shift) & 0xFF)));
      differing += worst > 8;
    }
    return differing;
  }
  // The composed line of the story holding the index.
  text::ComposedLine LineHolding(UID story, int32 index) {
    InterfacePtr<IFrameList> frames(UIDRef(Db(), story), IID_IFRAMELIST);
    const text::Composition& composition = frames->GetComposition();
    return composition.lines.at(std::size_t(composition.LineAt(index)));
  }
  // Where composition puts the caret in front of the line's character (spread coordinates of the
  // frame's inner coordinates, which are the spread's for an unrotated frame at its place).
  PMReal GlyphX(UID story, int32 index) {
    const text::ComposedLine line = LineHolding(story, index);
    const PMReal x = line.charX.at(std::size_t(index - line.start));
    return layout::InnerToSpread(Db(), textFrame_).Transform(PMPoint{x, 0}).x;
  }
  SelectionState Text() { return selection::GetState(Db()); }
  // The fixture's table: the builder's UID is its model or its frame.
  InterfacePtr<ITableModel> TableModel() {
    if (InterfacePtr<ITableModel> table{UIDRef(Db(), table_), IID_ITABLEMODEL}) return table;
    InterfacePtr<ITableFrame> frame(UIDRef(Db(), table_), IID_ITABLEFRAME);
    return InterfacePtr<ITableModel>(frame ? frame->GetModelRef() : UIDRef(), IID_ITABLEMODEL);
  }
};

// A selected frame's bottom-right handle dragged 40 pixels right and 20 down resizes it (its
// top-left corner stays), the new outline drawn while the button is down; one undo step takes it
// back. With Shift, the corner keeps the frame's proportion.
TEST_F(LayoutViewEditing, AHandleResizesTheFrameWithTheOutlineDrawnLiveAndShiftKeepsItsProportion) {
  OpenView();
  Click(CentreOf(imageFrame_));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{imageFrame_}; }));
  const PMRect before = layout::BoundsInSpread(Db(), imageFrame_);
  const PMReal zoom = view_->GetView()->GetZoom();
  const PMPoint corner = At({before.right, before.bottom});
  const PMPoint to{corner.x + 40, corner.y + 20};
  Drag(corner, to, false, [&] {
    // Before the release: the outline's right side stands at the pointer, the frame is unchanged.
    const PMPoint side{std::round(to.x), std::round((At({before.left, before.top}).y + to.y) / 2)};
    EXPECT_TRUE(WaitUntil([&] {
      for (int32 dx = -1; dx <= 1; ++dx)
        if (PixelAt(PMPoint{side.x + dx, side.y}) == kSelection) return true;
      return false;
    })) << std::hex << PixelAt(side);
    EXPECT_EQ(layout::BoundsInSpread(Db(), imageFrame_), before);
    EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-resize-outline.png")));
  });
  ASSERT_TRUE(WaitUntil([&] { return layout::BoundsInSpread(Db(), imageFrame_) != before; }))
      << ::testing::PrintToString(host_.GetJournal().Texts("view"));
  const PMRect after = layout::BoundsInSpread(Db(), imageFrame_);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_NEAR(double(after.right - before.right), 40 / double(zoom), 0.01);
  EXPECT_NEAR(double(after.bottom - before.bottom), 20 / double(zoom), 0.01);
  EXPECT_TRUE(host_.GetJournal().Contains("view", "resize " + std::to_string(imageFrame_) + " by handle 7 to (72, 260, " +
                                                      NumberText(after.right) + ", " + NumberText(after.bottom) + ")"));
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return layout::BoundsInSpread(Db(), imageFrame_) == before; }));

  // With Shift: 40 right and 5 down take both sides by the larger factor (the width's).
  Drag(corner, PMPoint{corner.x + 40, corner.y + 5}, true);
  ASSERT_TRUE(WaitUntil([&] { return layout::BoundsInSpread(Db(), imageFrame_) != before; }));
  const PMRect kept = layout::BoundsInSpread(Db(), imageFrame_);
  const double factor = double(kept.Width() / before.Width());
  EXPECT_NEAR(factor, double((before.Width() + 40 / zoom) / before.Width()), 0.001);
  EXPECT_NEAR(double(kept.Height() / before.Height()), factor, 0.001);
  EXPECT_EQ(kept.left, before.left);
  EXPECT_EQ(kept.top, before.top);
}

// A frame turned by 30 degrees: a click in its bounding box's corner, outside the frame, selects
// nothing, a click inside it selects it; its outline is drawn along its sides; its right handle
// dragged along its own x axis widens it and its angle stays.
TEST_F(LayoutViewEditing, ARotatedFrameIsHitAndOutlinedAndResizedAlongItsRotation) {
  const UID turned = builder_->AddFrame(spread1_, {250, 640, 370, 720}, 1);
  InterfacePtr<IFillData>(UIDRef(Db(), turned), IID_IFILLDATA)
      ->SetFillSwatch(builder_->AddSwatch("Green", kColorSpaceRGB, {0.2, 0.7, 0.3}));
  const double angle = 30 * 3.14159265358979 / 180;
  const PMPoint centre{310, 680};
  ASSERT_TRUE(Turn(turned, angle, centre));
  const PMMatrix toSpread = layout::InnerToSpread(Db(), turned);
  const PMRect inner = layout::PathBounds(Db(), turned);
  OpenView();

  // The bounding box's top-left corner lies outside the turned frame.
  const PMRect box = layout::BoundsInSpread(Db(), turned);
  Click(At({box.left + 4, box.top + 4}));
  ASSERT_TRUE(WaitUntil([&] { return host_.GetJournal().Contains("view", "repaint"); }));
  EXPECT_TRUE(Selected().empty());
  Click(At(centre));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{turned}; }));
  // The outline: the middle of its right side (on the turned side, not the bounding box's).
  const PMPoint rightMiddle = At(toSpread.Transform(PMPoint{inner.right, (inner.top + inner.bottom) / 2}));
  const PMPoint topMiddle = At(toSpread.Transform(PMPoint{(inner.left + inner.right) / 2, inner.top}));
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(rightMiddle) == kSelection; })) << std::hex << PixelAt(rightMiddle);
  EXPECT_EQ(PixelAt(topMiddle), kSelection);
  EXPECT_NE(PixelAt(At({box.left + 1, box.top + 1})), kSelection) << "the bounding box is not outlined";
  // Half way between two handles on the top side: the outline's line.
  const PMPoint topQuarter = At(toSpread.Transform(PMPoint{inner.left + inner.Width() / 4, inner.top}));
  bool onLine = false;
  for (int32 dy = -1; dy <= 1 && !onLine; ++dy)
    for (int32 dx = -1; dx <= 1 && !onLine; ++dx) onLine = PixelAt(PMPoint{topQuarter.x + dx, topQuarter.y + dy}) == kSelection;
  EXPECT_TRUE(onLine);
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-rotated-selected.png")));

  // The right handle, 30 pixels along the frame's turned x axis.
  const PMReal zoom = view_->GetView()->GetZoom();
  const PMPoint along{30 * std::cos(angle), 30 * std::sin(angle)};
  Drag(rightMiddle, PMPoint{rightMiddle.x + along.x, rightMiddle.y + along.y});
  ASSERT_TRUE(WaitUntil([&] { return layout::PathBounds(Db(), turned) != inner; }));
  const PMRect widened = layout::PathBounds(Db(), turned);
  EXPECT_NEAR(double(widened.Width() - inner.Width()), 30 / double(zoom), 0.05);
  EXPECT_NEAR(double(widened.Height()), double(inner.Height()), 0.05);
  EXPECT_EQ(widened.left, inner.left);
  EXPECT_EQ(layout::InnerToSpread(Db(), turned), toSpread) << "the angle and place stay";
}

// At three zooms a click between two characters of the body's first line puts the caret in front
// of the nearer one as composition placed them; the caret is drawn there, and typed text lands
// there. A click past a line's end puts the caret at its end.
TEST_F(LayoutViewEditing, TheCaretStandsWhereTheTextIsDrawnAtEveryZoom) {
  OpenView();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  // "Body copy of the first frame, ...": index 21 is its "B"; 25 the space after "Body".
  constexpr int32 kBody = 21;
  const int32 space = kBody + 4;
  for (const double zoom : {0.0, 2.0, 2.5}) {
    SCOPED_TRACE(zoom);
    ILayoutControlData* view = view_->GetView();
    if (zoom > 0) {
      view_->SetZoom(zoom);
      const PMPoint at = layout::SpreadToPasteboard(Db(), spread1_).Transform(PMPoint{GlyphX(story_, kBody) - 20, 60});
      view->SetScrollOffset(at);
    }
    ASSERT_TRUE(view_->Paint());
    const text::ComposedLine line = LineHolding(story_, space);
    const PMReal top = layout::InnerToSpread(Db(), textFrame_).Transform(PMPoint{0, line.top}).y;
    const PMReal bottom = layout::InnerToSpread(Db(), textFrame_).Transform(PMPoint{0, line.bottom}).y;
    // A third of the way into the space: the caret goes in front of it.
    const PMReal between = GlyphX(story_, space) + (GlyphX(story_, space + 1) - GlyphX(story_, space)) / 3;
    Click(At({between, (top + bottom) / 2}));
    ASSERT_TRUE(WaitUntil([&] { return Text().kind == SelectionState::Kind::kText && Text().start == space && Text().end == space; }))
        << Text().start;
    // The caret's line: black where composition put the space, down the middle of the line.
    const PMPoint caret = At({GlyphX(story_, space), (top + bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] { return PixelAt(PMPoint{std::round(caret.x), caret.y}) == 0x000000u; }))
        << std::hex << PixelAt(PMPoint{std::round(caret.x), caret.y}) << " at " << caret.x;
    if (zoom == 2.0) EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-caret-200.png")));
    // Past the end of the headline: in front of its line end, index 20.
    const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
    Click(At({GlyphX(story_, 19) + 12, frame.top + 8}));
    ASSERT_TRUE(WaitUntil([&] { return Text().start == 20 && Text().end == 20; })) << Text().start;
  }
  // Typed at the caret placed before the space: "Body" + "Z" + " copy".
  Click(At({GlyphX(story_, space) - 0.2, layout::InnerToSpread(Db(), textFrame_).Transform(PMPoint{0, LineHolding(story_, space).baseline - 2}).y}));
  ASSERT_TRUE(WaitUntil([&] { return Text().start == space; })) << Text().start;
  Type(XK_Z, XK_Shift_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText().substr(std::size_t(kBody), 10) == "BodyZ copy"; })) << StoryText();
}

// The text keys: Left and Right by a character, Ctrl with them by a word, Home and End to the
// line's ends, Up and Down to the next line, Shift extending a selection from its anchor; Delete
// and BackSpace remove the character after and before the caret.
TEST_F(LayoutViewEditing, TheTextKeysMoveTheCaretAndExtendTheSelection) {
  OpenView();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
  Click(At({frame.left + 1, frame.top + 8}));
  ASSERT_TRUE(WaitUntil([&] { return Text().kind == SelectionState::Kind::kText && Text().end == 0; }));
  const auto at = [&](int32 start, int32 end) {
    return WaitUntil([&] { return Text().start == start && Text().end == end; }, std::chrono::seconds(5));
  };
  // "Layout view headline\r" then the body.
  Type(XK_Right);
  EXPECT_TRUE(at(1, 1)) << Text().start;
  Type(XK_Right, XK_Control_L);
  EXPECT_TRUE(at(7, 7)) << Text().start << " (the start of \"view\")";
  Key(XK_Shift_L, true);
  Type(XK_Right);
  Type(XK_Right);
  Key(XK_Shift_L, false);
  EXPECT_TRUE(at(7, 9)) << Text().start << "-" << Text().end;
  Type(XK_Left);
  EXPECT_TRUE(at(7, 7)) << "a Left without Shift ends the range at its left";
  Type(XK_End);
  EXPECT_TRUE(at(20, 20)) << Text().start;
  Type(XK_Down);
  ASSERT_TRUE(WaitUntil([&] { return Text().start > 20 && Text().start == Text().end; }));
  EXPECT_EQ(LineHolding(story_, Text().start).start, 21) << "on the body's first line";
  Type(XK_Home);
  EXPECT_TRUE(at(21, 21));
  Type(XK_Up);
  EXPECT_TRUE(at(0, 0));
  Type(XK_Left, XK_Control_L);
  EXPECT_TRUE(at(0, 0)) << "nothing before the story's start";
  const std::string original = StoryText();
  Type(XK_Delete);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == original.substr(1); })) << StoryText();
  Type(XK_End);
  EXPECT_TRUE(at(19, 19));
  Type(XK_BackSpace);
  ASSERT_TRUE(WaitUntil([&] { return StoryText().substr(0, 19) == "ayout view headlin\r"; })) << StoryText();
}

// A click in a table's cell puts the caret into the cell's text; typing goes there, and the keys
// keep to the cell (BackSpace at its start deletes nothing).
TEST_F(LayoutViewEditing, ATableCellTakesTypingLikeStoryText) {
  OpenView();
  // The table's "Cell" cell (row 1, column 2), in the index space of the table's story.
  InterfacePtr<ITableModel> table = TableModel();
  ASSERT_TRUE(table);
  InterfacePtr<ITableCellThreads> threads(table, IID_ITABLECELLTHREADS);
  const UID story = table->GetStoryUID();
  InterfacePtr<ITextModel> model(UIDRef(Db(), story), IID_ITEXTMODEL);
  const auto cellText = [&](const GridAddress& address) {
    int32 start = 0, length = 0;
    threads->GetCellTextRange(table->GetGridID(address), &start, &length);
    return model->GetText(start, length - 1).GetUTF8String();
  };
  ASSERT_EQ(cellText(GridAddress{1, 2}), "Cell");
  int32 cellStart = 0, cellLength = 0;
  threads->GetCellTextRange(table->GetGridID(GridAddress{1, 2}), &cellStart, &cellLength);

  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  // The cell's box, as the view draws the table below its anchor's line: a click at its right
  // part puts the caret after "Cell".
  TextPlaces places(Db(), story);
  const std::optional<TextPlaces::Place> end = places.CaretAt(cellStart + 4);
  ASSERT_TRUE(end);
  const PMMatrix toSpread = layout::InnerToSpread(Db(), end->holder);
  const PMPoint target = toSpread.Transform(PMPoint{end->x + 12, (end->top + end->bottom) / 2});
  Click(At(target));
  ASSERT_TRUE(WaitUntil([&] { return Text().kind == SelectionState::Kind::kText && Text().story == story && Text().start == cellStart + 4; }))
      << Text().story << " " << Text().start << " (cell " << cellStart << ")";
  Type(XK_X, XK_Shift_L);
  ASSERT_TRUE(WaitUntil([&] { return cellText(GridAddress{1, 2}) == "CellX"; })) << cellText(GridAddress{1, 2});
  EXPECT_EQ(cellText(GridAddress{0, 0}), "Head");
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-cell-typed.png")));
  for (int i = 0; i < 7; ++i) Type(XK_Left);
  ASSERT_TRUE(WaitUntil([&] { return Text().start == cellStart; })) << "the caret stays in the cell";
  Type(XK_BackSpace);
  Type(XK_Delete);
  ASSERT_TRUE(WaitUntil([&] { return cellText(GridAddress{1, 2}) == "ellX"; })) << cellText(GridAddress{1, 2});
}

// A plug-in tool's tracker shows its feedback (a sprite) on the screen while the button is down,
// and it is gone after the release. A key its handler leaves is not the host tools' ("t" does not
// take the text tool).
TEST_F(LayoutViewEditing, APlugInToolsFeedbackShowsWhileItDragsAndItKeepsItsKeys) {
  static auto* plugin = new uiservicestest::UIServicesTestPlugIn;
  ASSERT_TRUE(host_.LoadPlugIn(plugin->Get()));
  OpenView();
  ASSERT_TRUE(view_->SetPlugInTool(uiservicestest::kToySelectToolClass));
  constexpr uint32 kGreen = 0x009900;
  const PMPoint from{300, 500}, to{420, 580};
  Drag(from, to, false, [&] {
    // The rectangle's left side, half way down.
    EXPECT_TRUE(WaitUntil([&] { return PixelAt(PMPoint{from.x, (from.y + to.y) / 2}) == kGreen; }))
        << std::hex << PixelAt(PMPoint{from.x, (from.y + to.y) / 2});
    EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-tool-feedback.png")));
  });
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(PMPoint{from.x, (from.y + to.y) / 2}) != kGreen; })) << "the feedback goes";
  Type(XK_t);
  ASSERT_TRUE(WaitUntil([&] {
    for (const std::string& note : host_.GetJournal().Texts("test"))
      if (note.find("KeyDown 0x74") != std::string::npos) return true;
    return false;
  }));
  EXPECT_EQ(view_->GetTool(), LayoutViewWindow::Tool::kPlugIn);
}

// Typing is one undo step however many keys it takes (BackSpace among them): one Ctrl+Z takes
// the whole run back and puts the caret where the typing started, so the next key lands there.
// A caret moved by a key ends the run; Redo puts the run back with the caret after it.
TEST_F(LayoutViewEditing, TypingIsOneUndoStepAndUndoPutsTheCaretBackWhereItStarted) {
  OpenView();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  const std::string original = StoryText();
  const auto with = [&](const std::string& inserted) { return original.substr(0, 20) + inserted + original.substr(20); };
  const auto caretAt = [&](int32 index) {
    return WaitUntil([&] { return Text().kind == SelectionState::Kind::kText && Text().start == index && Text().end == index; });
  };
  // Past the end of the headline: the caret at 20.
  const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
  Click(At({GlyphX(story_, 19) + 12, frame.top + 8}));
  ASSERT_TRUE(caretAt(20)) << Text().start;
  const int32 steps = host_->GetCommands().GetUndoStepCount(Db());

  for (const KeySym key : {XK_a, XK_b, XK_c, XK_BackSpace, XK_d}) Type(key);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == with("abd"); })) << StoryText();
  EXPECT_EQ(host_->GetCommands().GetUndoStepCount(Db()), steps + 1);
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == original; })) << StoryText();
  EXPECT_TRUE(caretAt(20)) << Text().start << "-" << Text().end;
  Type(XK_X, XK_Shift_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == with("X"); })) << StoryText();

  // Left, then "Y": a step of its own, which Undo takes back alone.
  Type(XK_Left);
  ASSERT_TRUE(caretAt(20)) << Text().start;
  Type(XK_Y, XK_Shift_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == with("YX"); })) << StoryText();
  EXPECT_EQ(host_->GetCommands().GetUndoStepCount(Db()), steps + 2);
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == with("X"); })) << StoryText();
  EXPECT_TRUE(caretAt(20)) << Text().start;
  Key(XK_Control_L, true);
  Type(XK_z, XK_Shift_L);
  Key(XK_Control_L, false);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == with("YX"); })) << StoryText();
  EXPECT_TRUE(caretAt(21)) << Text().start;
}

// A double click into a text frame takes the text tool with the caret there, and the tool bar
// shows the text tool's button lit, the selection tool's not.
TEST_F(LayoutViewEditing, ADoubleClickIntoTextLightsTheTextToolsButton) {
  OpenView();
  const std::vector<LayoutViewWindow::ToolButton> buttons = view_->GetToolButtons();
  ASSERT_GE(buttons.size(), 2u);
  ASSERT_EQ(buttons[0].label, "Selection");
  ASSERT_EQ(buttons[1].label, "Text");
  const auto lit = [&](std::size_t i) { return PixelAt(PMPoint{buttons[i].rect.left + 3, buttons[i].rect.top + 3}) == kSelection; };
  ASSERT_TRUE(WaitUntil([&] { return lit(0) && !lit(1); }));
  const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
  const PMPoint body = At({frame.left + 40, frame.top + 40});
  Click(body);
  Click(body);
  ASSERT_TRUE(WaitUntil([&] { return view_->GetTool() == LayoutViewWindow::Tool::kText && Text().kind == SelectionState::Kind::kText; }));
  EXPECT_TRUE(WaitUntil([&] { return lit(1) && !lit(0); })) << std::hex << PixelAt(buttons[0].rect.GetCenter());
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-double-click-text-tool.png")));
}

// The Edit keys on frames: Ctrl+C and Ctrl+V put a copy of the selected frame in the middle of
// what the view shows, selected; Delete deletes the selection and Ctrl+X cuts it, each one undo
// step; Ctrl+A selects every frame of the spread. On text: Ctrl+A selects the story's text, Ctrl+X
// cuts it, Ctrl+V pastes it back as plain text (without the inline frame's anchor).
TEST_F(LayoutViewEditing, TheEditKeysCutCopyPasteDeleteAndSelectFramesAndText) {
  OpenView();
  // The spread's frames and their bounds.
  const auto frames = [&] {
    std::map<UID, PMRect> items;
    for (UID item : layout::TopLevelItems(Db(), spread1_))
      if (Db()->GetClass(item) != kPageBoss) items.emplace(item, layout::BoundsInSpread(Db(), item));
    return items;
  };
  const std::map<UID, PMRect> original = frames();
  ASSERT_EQ(original.size(), 4u);
  const PMRect image = layout::BoundsInSpread(Db(), imageFrame_);
  const PMPoint middle = view_->WindowToSpread(
      PMPoint{view_->GetViewWidth() / 2.0, LayoutViewWindow::kToolBarHeight + view_->GetViewHeight() / 2.0});
  const PMRect centred{middle.x - image.Width() / 2, middle.y - image.Height() / 2, middle.x + image.Width() / 2,
                       middle.y + image.Height() / 2};

  Click(CentreOf(imageFrame_));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{imageFrame_}; }));
  Type(XK_c, XK_Control_L);
  Type(XK_v, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return frames().size() == 5; }));
  ASSERT_EQ(Selected().size(), 1u);
  const UID copy = Selected().front();
  std::map<UID, PMRect> expected = original;
  expected.emplace(copy, centred);
  EXPECT_EQ(frames(), expected);
  EXPECT_EQ(host_.GetJournal().Texts("edit"), (std::vector<std::string>{"copy 1 frame", "paste 1 frame"}));

  Type(XK_Delete);
  ASSERT_TRUE(WaitUntil([&] { return frames() == original; }));
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return frames() == expected; }));
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return frames() == original; }));

  Click(CentreOf(textFrame_));
  ASSERT_TRUE(WaitUntil([&] { return Selected() == std::vector<UID>{textFrame_}; }));
  Type(XK_x, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return frames().size() == 3; }));
  EXPECT_FALSE(Db()->IsValidUID(textFrame_));
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return frames() == original; }));
  Type(XK_a, XK_Control_L);
  std::vector<UID> all;
  for (const auto& [item, bounds] : original) all.push_back(item);
  const auto sortedSelection = [&] {
    std::vector<UID> items = Selected();
    std::sort(items.begin(), items.end());
    return items;
  };
  ASSERT_TRUE(WaitUntil([&] { return sortedSelection() == all; })) << ::testing::PrintToString(Selected());

  // Text: the caret in the headline, then the whole story.
  const std::string text = StoryText();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  ASSERT_TRUE(ChooseTextTool());
  const PMRect frame = layout::BoundsInSpread(Db(), textFrame_);
  Click(At({frame.left + 1, frame.top + 8}));
  ASSERT_TRUE(WaitUntil([&] { return Text().kind == SelectionState::Kind::kText && Text().story == story_; }));
  const int32 length = static_cast<int32>(PMString(text).GetWString().size());
  Type(XK_a, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return Text().start == 0 && Text().end == length - 1; })) << Text().start << "-" << Text().end;
  Type(XK_x, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == "\r"; })) << StoryText();
  Type(XK_v, XK_Control_L);
  std::string plain = text;
  plain.erase(plain.find("\xEF\xBF\xBC"), 3);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == plain; })) << StoryText();
  EXPECT_TRUE(WaitUntil([&] { return Text().start == length - 2 && Text().end == length - 2; })) << "the caret after the pasted text";
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == "\r"; })) << StoryText();
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return StoryText() == text; })) << StoryText();
}

// The frame tool (its key "f"): a drag draws a new empty frame over the dragged rectangle on the
// page, which is selected under the selection tool; one undo takes it away.
TEST_F(LayoutViewEditing, TheFrameToolDrawsANewFrameThatOneUndoTakesAway) {
  OpenView();
  Click(PMPoint{5, LayoutViewWindow::kToolBarHeight + 5.0});
  for (int attempt = 0; attempt < 5 && view_->GetTool() != LayoutViewWindow::Tool::kFrame; ++attempt) {
    Type(XK_f);
    WaitUntil([&] { return view_->GetTool() == LayoutViewWindow::Tool::kFrame; }, std::chrono::seconds(4));
  }
  ASSERT_EQ(view_->GetTool(), LayoutViewWindow::Tool::kFrame);
  const std::size_t before = layout::TopLevelItems(Db(), spread1_).size();
  const PMPoint from = At({300, 620}), to = At({460, 700});
  Drag(PMPoint{std::round(from.x), std::round(from.y)}, PMPoint{std::round(to.x), std::round(to.y)});
  ASSERT_TRUE(WaitUntil([&] { return layout::TopLevelItems(Db(), spread1_).size() == before + 1; }));
  const UID made = layout::TopLevelItems(Db(), spread1_).back();
  EXPECT_EQ(Selected(), std::vector<UID>{made});
  EXPECT_EQ(view_->GetTool(), LayoutViewWindow::Tool::kSelection);
  const PMPoint a = view_->WindowToSpread(PMPoint{std::round(from.x), std::round(from.y)});
  const PMPoint b = view_->WindowToSpread(PMPoint{std::round(to.x), std::round(to.y)});
  EXPECT_EQ(layout::BoundsInSpread(Db(), made), (PMRect{a.x, a.y, b.x, b.y}));
  EXPECT_TRUE(WriteWindowPng(Natives(), view_->GetWindow(), Shot("layout-view-frame-drawn.png")));
  Type(XK_z, XK_Control_L);
  ASSERT_TRUE(WaitUntil([&] { return layout::TopLevelItems(Db(), spread1_).size() == before; }));
  EXPECT_FALSE(Db()->IsValidUID(made));
}


// Changes made without the view repaint it all the same: an undo run by the command processor
// (as Edit > Undo does) puts the frame back on the screen where it was, a zoom set on the view
// (as a plug-in or a menu sets it) repaints the whole view, and a change of the session's data
// (as the view toggles make) repaints every view. Afterwards the window shows what a whole
// drawing shows.
TEST_F(LayoutViewEditing, EveryChangeRepaintsTheViewWhateverMadeIt) {
  OpenView();
  const PMRect was = layout::BoundsInSpread(Db(), imageFrame_);
  const PMPoint inside = At({was.left + 20, was.top + 20});
  ASSERT_NE(PixelAt(inside), 0xFFFFFFu) << "the picture is drawn there";
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  // Moved by a command without the view and without an invalidation of the plug-in's own.
  ASSERT_EQ(transform->MoveItems(UIDList(UIDRef(Db(), imageFrame_)), PMPoint{0, 120}, 0, 0), kSuccess);
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(inside) == 0xFFFFFFu; })) << "the old place is cleared";
  // Inside the frame's new place, outside its old one and above the table's frame (whose cell text
  // stands further down).
  const PMPoint moved = At({was.left + 20, was.top + 150});
  EXPECT_NE(PixelAt(moved), 0xFFFFFFu) << "the new place is drawn";
  ASSERT_TRUE(host_->GetCommands().Undo(Db()));
  ASSERT_TRUE(WaitUntil([&] { return PixelAt(inside) != 0xFFFFFFu; })) << "the undo is drawn";
  EXPECT_TRUE(WaitUntil([&] { return PixelAt(moved) == 0xFFFFFFu; }))
      << ::testing::PrintToString(host_.GetJournal().Texts("view"));

  // A zoom set on the view: the page's width on the screen doubles.
  const UID page = builder_->GetPagesOf(spread1_).at(0);
  const PMRect pageBounds = layout::BoundsInSpread(Db(), page);
  host_.GetJournal().Clear();
  view_->GetView()->SetZoom(view_->GetView()->GetZoom() * 2);
  ASSERT_TRUE(WaitUntil([&] { return host_.GetJournal().Contains("view", "repaint (0, 0, 900 x 700)"); }));
  EXPECT_EQ(PixelAt(At({pageBounds.left + 3, pageBounds.top + 3})), 0xFFFFFFu);

  // A colour made in the session's workspace: every view is drawn again.
  host_.GetJournal().Clear();
  IDataBase* session = host_->GetSessionDataBase();
  InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kCreateColorCmdBoss));
  InterfacePtr<IUIDData>(create, IID_IUIDDATA)->Set(UIDRef(session, session->GetRootUID()));
  InterfacePtr<INamedObject>(create, IID_INAMEDOBJECT)->SetName(PMString("Session blue"));
  InterfacePtr<IColorData>(create, IID_ICOLORDATA)->SetColorData(kColorSpaceRGB, {0, 0, 1});
  ASSERT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_TRUE(host_.GetJournal().Contains("view", "invalidate all"));
  ASSERT_TRUE(WaitUntil([&] { return host_.GetJournal().Contains("view", "repaint (0, 0, 900 x 700)"); }));
  const std::vector<uint32> shown = Screen();
  ASSERT_TRUE(view_->Paint());
  EXPECT_EQ(Differing(shown, Screen()), 0) << "stale pixels after the repaints";
}

}  // namespace
}  // namespace hs
