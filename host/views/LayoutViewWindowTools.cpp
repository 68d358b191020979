// LayoutViewWindow's tools at work under the pointer: a plug-in's tool through its tracker, the
// selection tool's clicks, drags, marquee and handle resizes, and the text tool's caret and text
// selection.

#include "host/views/LayoutViewWindow.h"

#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/events/KeyEvent.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/IBoundsCmdData.h"
#include "host/layout/commands/INewFrameCmdData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/native/NativeWindows.h"
#include "host/objects/UtilsBoss.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/tools/Gestures.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViewHitTester.h"
#include "host/views/RectText.h"
#include "host/views/TextPlaces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace hs {

namespace {

// Pixels the pointer moves before a press becomes a drag.
constexpr int32 kDragSlop = 3;
// Two presses pair up when they are less than this many milliseconds apart; exactly 400 apart they
// are two single clicks.
constexpr uint64 kDoubleClickMs = 400;

// The host's tool modifiers of a pointer event.
uint32 TrackerModifiers(uint32 native) {
  // Shift and Alt are carried over, Alt as the option modifier; other native bits are dropped.
  uint32 modifiers = 0;
  if (native & kNativeShift) modifiers |= kShiftModifier;
  if (native & kNativeAlt) modifiers |= kOptionModifier;
  return modifiers;
}

}  // namespace

// Follows the pointer during a handle drag. The new bounds come from the outline stored at the
// press and the whole distance since then, not from the previous step, so rounding does not add up
// over many motions.
void LayoutViewWindow::ResizeTo(const PMPoint& window, bool keepProportion) {
  if (!resize_) return;
  const PixelBox before = FeedbackBox();
  const PMPoint from = WindowToSpread(resize_->press), to = WindowToSpread(window);
  // Latches once the pointer has gone 3 pixels along either axis. Pressed at x 100, a move to 102
  // is ignored and one to 103 starts the resize; going back to 101 is then followed as well.
  resize_->moved = resize_->moved || std::abs(window.x - resize_->press.x) >= kDragSlop ||
                   std::abs(window.y - resize_->press.y) >= kDragSlop;
  if (!resize_->moved) return;
  resize_->bounds = resize_->outline.Resized(resize_->handle, PMPoint{to.x - from.x, to.y - from.y}, keepProportion);
  // The box taken before the bounds changed is painted along with the new one, or the old outline
  // would stay on screen.
  PaintRect(before.Union(FeedbackBox()));
}

// Ends the drag at the release point and writes the result to the document. resize_ must be set:
// ResizeTo returns quietly without it, but the next line dereferences it.
void LayoutViewWindow::FinishResize(const PMPoint& window, bool keepProportion) {
  ResizeTo(window, keepProportion);
  const Resize resize = *resize_;
  // The outline's feedback goes with the next drawing, which the change itself asks for.
  const PixelBox feedback = FeedbackBox();
  // The state is copied and its feedback box read before this reset, so the drag is already over
  // when the document changes below.
  resize_.reset();
  Invalidate(feedback);
  // A press that did not move, or that came back to the starting bounds, runs no command and so
  // leaves no undo step.
  if (!resize.moved || resize.bounds == resize.outline.inner) return;
  IDataBase* db = document_.GetDataBase();
  // Stays a failure when the utility or the command cannot be had, and the journal line then says
  // so.
  ErrorCode code = kFailure;
  if (db->GetClass(resize.item) == kGroupItemBoss) {
    // A group scales its members: the old bounds onto the new, along the group's axes.
    const PMRect& a = resize.outline.inner;
    const PMRect& b = resize.bounds;
    // Built in order of application: spread to the group's axes, old corner to the origin, scale,
    // origin to the new corner, back to the spread. With old bounds (10, 10, 110, 60) and new ones
    // (10, 10, 210, 60), x 60 becomes 50, then 100, then 110.
    PMMatrix matrix = resize.outline.toSpread.Inverse();
    matrix.PostConcat(PMMatrix::Translation(-a.left, -a.top));
    matrix.PostConcat(PMMatrix::Scaling(b.Width() / a.Width(), b.Height() / a.Height()));
    matrix.PostConcat(PMMatrix::Translation(b.left, b.top));
    matrix.PostConcat(resize.outline.toSpread);
    InterfacePtr<ITransformUtils> utils(UtilsBoss::QueryUtils<ITransformUtils>());
    if (utils) code = utils->TransformItems(UIDList(UIDRef(db, resize.item)), 3, 2, matrix, 2);
  } else {
    // A frame gets the new bounds in its own axes: a rotated one keeps its angle.
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetBoundsCmdBoss));
    InterfacePtr<IBoundsCmdData> data(command, IID_IBOUNDSCMDDATA);
    if (command && data) {
      command->SetItemList(UIDList(UIDRef(db, resize.item)));
      data->SetBounds(resize.bounds);
      data->SetInner(kTrue);
      code = CmdUtils::ProcessCommand(command);
    }
  }
  Journal::Write("view", "resize " + std::to_string(resize.item) + " by handle " + std::to_string(int32(resize.handle)) + " to " +
                             RectText(resize.bounds) + (code == kSuccess ? "" : " failed"));
}

// Replaces the layout selection by the touched frames, or adds to it when extending. A marquee
// does not deselect what Shift kept, while a plain one that touches nothing leaves the selection
// empty.
void LayoutViewWindow::SelectInMarquee(const PMRect& window, bool extend) {
  IDataBase* db = document_.GetDataBase();
  const PMPoint a = WindowToSpread(PMPoint{window.left, window.top});
  const PMPoint b = WindowToSpread(PMPoint{window.right, window.bottom});
  // The corners are sorted again after conversion, because the overlap test below needs left <=
  // right and top <= bottom.
  const PMRect area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const SelectionState state = selection::GetState(db);
  std::vector<UID> items = extend && state.kind == SelectionState::Kind::kLayout ? state.items : std::vector<UID>();
  // Every top-level frame the marquee touches, in stacking order.
  for (UID item : layout::TopLevelItems(db, view_->GetSpread())) {
    const ClassID boss = db->GetClass(item);
    if (boss == kPageBoss || boss == kGuideItemBoss) continue;
    const PMRect bounds = layout::BoundsInSpread(db, item);
    // Touching edges count: a frame spanning x 50 to 100 is taken by an area that begins at 100.
    const bool touches = bounds.left <= area.right && bounds.right >= area.left && bounds.top <= area.bottom && bounds.bottom >= area.top;
    // The search keeps a frame already in an extended selection from being listed twice.
    if (touches && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  selection::SetState(db, SelectionState::Layout(items));
  Journal::Write("view", "marquee selects " + std::to_string(items.size()));
}

// Makes a frame from the dragged rectangle on the spread's layer for the first document layer.
// Without any document layer the UID stays invalid and the method returns before the command runs.
void LayoutViewWindow::DrawFrame(const PMRect& window) {
  IDataBase* db = document_.GetDataBase();
  const UID spread = view_->GetSpread();
  const std::vector<UID> layers = layout::DocumentLayers(db);
  const UID layer = layers.empty() ? kInvalidUID : layout::SpreadLayerFor(db, spread, layers.front(), false);
  const PMPoint a = WindowToSpread(PMPoint{window.left, window.top});
  const PMPoint b = WindowToSpread(PMPoint{window.right, window.bottom});
  const PMRect bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewFrameCmdBoss));
  InterfacePtr<INewFrameCmdData> data(command, IID_INEWFRAMECMDDATA);
  if (!command || !data || layer == kInvalidUID) return;
  data->Set(UIDRef(db, layer), bounds);
  const ErrorCode code = CmdUtils::ProcessCommand(command);
  // The new frame's UID is read from the command's item list after processing, and exactly one
  // item is required before it is selected.
  const UIDList* made = command->GetItemList();
  Journal::Write("view", "new frame " + std::string(code == kSuccess && made && made->Length() == 1 ? std::to_string(made->At(0)) : "") +
                             " at " + RectText(bounds) + (code == kSuccess ? "" : " failed"));
  if (code != kSuccess || !made || made->Length() != 1) return;
  // Drawn, the frame is selected under the selection tool, ready to be moved, filled or added.
  selection::SetState(db, SelectionState::Layout({made->At(0)}));
  SetTool(Tool::kSelection);
}

// Decides which gesture a press begins and records it in the fields that OnMotion and OnButtonUp
// test later. The order of the tests is the priority: tool bar, scroll bars, a plug-in's tool, the
// frame tool, the text tool, then the selection tool's handles, double click and plain selection.
void LayoutViewWindow::OnButtonDown(const NativeEvent& event) {
  if (event.button != 1 || !view_ || view_->GetDocument().IsNull()) return;
  if (natives_) natives_->Focus(window_);
  const PMPoint at{PMReal(event.x), PMReal(event.y)};
  // Presses on the tool bar or the scroll bars return before the click time is stored, so they do
  // not count as half of a double click on the page.
  if (at.y < kToolBarHeight) return OnToolBarClick(at);
  if (at.x >= ViewWidth() || at.y >= kToolBarHeight + ViewHeight()) {
    OnScrollBarPress(at);
    return;
  }
  // tool_ is read after this call, so the press goes to whichever tool it leaves in place.
  SyncTool();
  if (tool_ == Tool::kPlugIn) {
    // When the gesture is taken up, motions and the release go to Gestures until the button is let
    // go.
    tracking_ = Gestures::Press(at, TrackerModifiers(event.modifiers));
    return;
  }
  // A zero time means no earlier press. After a press at time 1000, one at 1300 two pixels away is
  // a double click and one at 1400 is not. A distance of 3 pixels still counts here, although it
  // is enough to start a drag.
  const bool doubleClick = lastClickTime_ != 0 && event.time - lastClickTime_ < kDoubleClickMs &&
                           std::abs(at.x - lastClickAt_.x) <= kDragSlop && std::abs(at.y - lastClickAt_.y) <= kDragSlop;
  lastClickTime_ = event.time;
  lastClickAt_ = at;
  const UID hit = HitTest(at);
  // The frame tool borrows the marquee's fields; drawingFrame_ makes OnButtonUp create a frame
  // instead of selecting. What lies under the pointer does not matter.
  if (tool_ == Tool::kFrame) {
    // A new frame's outline, from the press to the pointer.
    marqueeFrom_ = at;
    marqueeTo_ = at;
    marqueeExtend_ = false;
    drawingFrame_ = true;
    return;
  }
  if (tool_ == Tool::kText) {
    // PlaceCaret fails for an item without text at the point, and the press is then handled as a
    // click outside text.
    if (hit != kInvalidUID && PlaceCaret(hit, at)) {
      const SelectionState caret = selection::GetState(document_.GetDataBase());
      selectingText_ = true;
      // The frame is remembered so that the drag can go on when the pointer leaves it, and the
      // anchor is read back from the selection just made.
      textFrame_ = hit;
      textStory_ = caret.story;
      textAnchor_ = caret.start;
      return;
    }
    // A click outside any text frame leaves the text tool's caret.
    const PixelBox before = FeedbackBox();
    selection::SetState(document_.GetDataBase(), SelectionState());
    PaintRect(before);
    return;
  }
  // A selected frame's handle: a resize.
  UID handleItem = kInvalidUID;
  Handle handle = Handle::kBottomRight;
  // Handles come before plain selection, so a press on one resizes its item even where another
  // item lies underneath. Without an outline the press falls through to ordinary selection.
  if (LayoutViewHitTester(*this).HandleAt(at, handleItem, handle)) {
    if (const std::optional<ItemOutline> outline = ItemOutline::Of(document_.GetDataBase(), handleItem)) {
      // Starts with the bounds the item already has and moved false, so a mere click on a handle
      // changes nothing.
      resize_ = Resize{handleItem, handle, *outline, at, outline->inner, false};
      Journal::Write("view", "handle " + std::to_string(int32(handle)) + " of " + std::to_string(handleItem));
      return;
    }
  }
  if (doubleClick && hit != kInvalidUID && LayoutViewHitTester::TextFrameIn(document_.GetDataBase(), hit) != kInvalidUID) {
    // The tool bar shows the text tool lit.
    SetTool(Tool::kText);
    PlaceCaret(hit, at);
    return;
  }
  // The selection changes at the press rather than the release, so a drag can start at once with
  // the item just pressed.
  SelectAt(at, (event.modifiers & kNativeShift) != 0);
  if (hit == kInvalidUID) {
    // On nothing: a marquee, if the pointer moves.
    marqueeFrom_ = at;
    marqueeTo_ = at;
    marqueeExtend_ = (event.modifiers & kNativeShift) != 0;
    return;
  }
  // Read again because SelectAt may have just removed the item: a Shift press on a selected frame
  // deselects it, and then no drag begins.
  const SelectionState state = selection::GetState(document_.GetDataBase());
  if (hit != kInvalidUID && state.kind == SelectionState::Kind::kLayout &&
      std::find(state.items.begin(), state.items.end(), hit) != state.items.end()) {
    press_ = at;
    dragTo_ = at;
    dragging_ = false;
  }
}

// The first gesture found active takes the motion. OnButtonUp tests them in the same order, so the
// one that was fed is also the one that is finished.
void LayoutViewWindow::OnMotion(const NativeEvent& event) {
  if (tracking_) return Gestures::Move(PMPoint{PMReal(event.x), PMReal(event.y)}, TrackerModifiers(event.modifiers));
  const PMPoint at{PMReal(event.x), PMReal(event.y)};
  if (scrollDrag_ != ScrollDrag::kNone) {
    // The thumb follows the pointer: the same share of the track's extent.
    const bool vertical = scrollDrag_ == ScrollDrag::kVertical;
    const ScrollBar bar = BarOf(vertical, scrollAxis_);
    const PMReal track = vertical ? bar.track.Height() - bar.thumb.Height() : bar.track.Width() - bar.thumb.Width();
    const PMReal moved = vertical ? at.y - scrollPress_.y : at.x - scrollPress_.x;
    // With a track of 200 and a thumb of 50 the thumb can travel 150. If 1000 units are 250 shown,
    // 750 are hidden, and moving 30 pixels scrolls 30 * 750 / 150 = 150. A thumb as long as its
    // track scrolls nothing, which also avoids dividing by zero.
    const PMReal delta = track > 0 ? moved * (scrollAxis_.length - scrollAxis_.shownLength) / track : 0;
    view_->SetScrollOffset(vertical ? PMPoint{scrollAtPress_.x, scrollAtPress_.y + delta} : PMPoint{scrollAtPress_.x + delta, scrollAtPress_.y});
    return;
  }
  if (resize_) return ResizeTo(at, (event.modifiers & kNativeShift) != 0);
  if (marqueeFrom_) {
    const PixelBox before = FeedbackBox();
    // No distance is required here; whether the marquee was more than a click is decided at the
    // release.
    marqueeTo_ = at;
    PaintRect(before.Union(FeedbackBox()));
    return;
  }
  if (selectingText_) return ExtendTextSelection(at);
  if (!press_) return;
  const PixelBox before = FeedbackBox();
  dragTo_ = PMPoint{PMReal(event.x), PMReal(event.y)};
  // Below the threshold nothing is painted. Once dragging_ is set the test is skipped, so the
  // outline also follows the pointer back to where it was pressed.
  if (!dragging_ && std::abs(dragTo_.x - press_->x) < kDragSlop && std::abs(dragTo_.y - press_->y) < kDragSlop) return;
  dragging_ = true;
  PaintRect(before.Union(FeedbackBox()));
}

void LayoutViewWindow::OnButtonUp(const NativeEvent& event) {
  if (event.button == 1 && tracking_) {
    // Cleared before the release is passed on, so the gesture no longer counts as running while
    // the tool finishes its work.
    tracking_ = false;
    Gestures::Release(PMPoint{PMReal(event.x), PMReal(event.y)});
    Paint();
    return;
  }
  if (event.button == 1 && scrollDrag_ != ScrollDrag::kNone) {
    scrollDrag_ = ScrollDrag::kNone;
    Journal::Write("view", "scrolled to (" + NumberText(view_->GetScrollOffset().x) + ", " + NumberText(view_->GetScrollOffset().y) + ")");
    Paint();
    return;
  }
  if (event.button == 1 && resize_) {
    FinishResize(PMPoint{PMReal(event.x), PMReal(event.y)}, (event.modifiers & kNativeShift) != 0);
    return;
  }
  if (event.button == 1 && marqueeFrom_) {
    const PixelBox before = FeedbackBox();
    const PMPoint from = *marqueeFrom_;
    const PMPoint to{PMReal(event.x), PMReal(event.y)};
    // The box and the start point are taken first, then the marquee's state is cleared before the
    // selection or the document changes.
    marqueeFrom_.reset();
    const bool frame = drawingFrame_;
    drawingFrame_ = false;
    // A shorter movement is a plain click: SelectAt already handled it at the press, and the frame
    // tool makes no frame.
    if (std::abs(to.x - from.x) >= kDragSlop || std::abs(to.y - from.y) >= kDragSlop) {
      // Sorting allows a drag in any direction: from (300, 200) to (100, 250) the area is (100,
      // 200, 300, 250).
      const PMRect area{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
      if (frame) {
        PaintRect(before);
        return DrawFrame(area);
      }
      SelectInMarquee(area, marqueeExtend_);
    }
    PaintRect(before.Union(FeedbackBox()));
    return;
  }
  if (event.button == 1 && selectingText_) {
    // Extended once more to the release point, which may lie beyond the last motion reported.
    ExtendTextSelection(PMPoint{PMReal(event.x), PMReal(event.y)});
    selectingText_ = false;
    const SelectionState state = selection::GetState(document_.GetDataBase());
    if (state.kind == SelectionState::Kind::kText && state.start != state.end) {
      Journal::Write("view", "text selection story " + std::to_string(state.story) + " " + std::to_string(state.start) + "-" +
                                 std::to_string(state.end));
    }
    return;
  }
  if (event.button != 1 || !press_) return;
  // The drag's outline goes with the next drawing.
  pending_ = pending_.Union(FeedbackBox());
  const PMPoint from = *press_;
  const PMPoint to{PMReal(event.x), PMReal(event.y)};
  // The distance is tested here too, since a release can come far from the press without a motion
  // in between.
  const bool moved = dragging_ || std::abs(to.x - from.x) >= kDragSlop || std::abs(to.y - from.y) >= kDragSlop;
  press_.reset();
  dragging_ = false;
  if (!moved) return;
  // Both points are converted before subtracting, so the move is in spread units rather than
  // pixels.
  const PMPoint a = WindowToSpread(from), b = WindowToSpread(to);
  MoveSelection(b.x - a.x, b.y - a.y);
}

// With items 5 and 8 selected, a Shift click on 8 leaves 5 and one on 9 gives 5, 8 and 9; a plain
// click on 9 leaves 9 alone, while one on 8 keeps both. A text selection counts as no items.
void LayoutViewWindow::SelectAt(const PMPoint& window, bool extend) {
  IDataBase* db = document_.GetDataBase();
  const PixelBox before = FeedbackBox();
  const UID hit = HitTest(window);
  SelectionState state = selection::GetState(db);
  std::vector<UID> items = state.kind == SelectionState::Kind::kLayout ? state.items : std::vector<UID>();
  if (extend) {
    // Shift on an empty place keeps the selection, so that the marquee that may follow can add to
    // it.
    if (hit == kInvalidUID) return;
    const auto found = std::find(items.begin(), items.end(), hit);
    if (found != items.end()) {
      items.erase(found);
    } else {
      items.push_back(hit);
    }
  } else if (hit == kInvalidUID) {
    items.clear();
  } else if (std::find(items.begin(), items.end(), hit) == items.end()) {
    // A click on a selected item keeps the selection (it may be dragged).
    items = {hit};
  }
  selection::SetState(db, SelectionState::Layout(items));
  PaintRect(before.Union(FeedbackBox()));
}

// Turns the point into a story index and sets an empty text selection there. On false the drag's
// anchor fields are left as they were.
bool LayoutViewWindow::PlaceCaret(UID item, const PMPoint& window) {
  IDataBase* db = document_.GetDataBase();
  const PixelBox before = FeedbackBox();
  UID story = kInvalidUID;
  int32 index = 0;
  if (!LayoutViewHitTester(*this).TextIndexAt(item, window, story, index)) return false;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (!suite || suite->SetTextSelection(UIDRef(db, story), index, index) != kSuccess) return false;
  textStory_ = story;
  textAnchor_ = textActive_ = index;
  Journal::Write("view", "caret story " + std::to_string(story) + " at " + std::to_string(index));
  PaintRect(before.Union(FeedbackBox()));
  return true;
}

// Moves the free end of the text selection to the pointer while the anchor stays. A story that is
// no longer valid, or a point that gives no index in it, leaves the selection alone.
void LayoutViewWindow::ExtendTextSelection(const PMPoint& window) {
  IDataBase* db = document_.GetDataBase();
  if (!db->IsValidUID(textStory_)) return;
  const PixelBox before = FeedbackBox();
  // The frame under the pointer when it shows the same story, else the one the drag began in.
  UID story = kInvalidUID;
  int32 index = 0;
  const UID hit = HitTest(window);
  if (hit == kInvalidUID || !LayoutViewHitTester(*this).TextIndexAt(hit, window, story, index) || story != textStory_) {
    if (!LayoutViewHitTester(*this).TextIndexAt(textFrame_, window, story, index) || story != textStory_) return;
  }
  // A range stays inside the text (the story's, or a cell's) where it began.
  index = TextPlaces(db, story).WithinThreadOf(textAnchor_, index);
  // Stored before the early return below, so the free end is known even when the range stays the
  // same.
  textActive_ = index;
  const SelectionState state = selection::GetState(db);
  // Dragging backwards swaps the ends: with the anchor at 20 and the pointer at 12 the range is 12
  // to 20.
  const int32 start = std::min(textAnchor_, index), end = std::max(textAnchor_, index);
  if (state.kind == SelectionState::Kind::kText && state.story == story && state.start == start && state.end == end) return;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (suite) suite->SetTextSelection(UIDRef(db, story), start, end);
  PaintRect(before.Union(FeedbackBox()));
}

// Moves the selected items by a distance in spread units. A zero distance runs no command, and
// items that are no longer valid are left out of the list.
void LayoutViewWindow::MoveSelection(PMReal dx, PMReal dy) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kLayout || (dx == 0 && dy == 0)) return;
  UIDList items(db);
  for (UID item : state.items)
    if (db->IsValidUID(item)) items.Append(item);
  InterfacePtr<ITransformUtils> utils(UtilsBoss::QueryUtils<ITransformUtils>());
  if (!utils) return;
  // Where the frames were and where they go is repainted as every change of the document is.
  const ErrorCode code = utils->MoveItems(items, PMPoint{dx, dy}, 0, 0);
  Journal::Write("view", "move " + std::to_string(items.Length()) + " by (" + std::to_string(double(dx)) + ", " +
                             std::to_string(double(dy)) + ")" + (code == kSuccess ? "" : " failed"));
}

}  // namespace hs
