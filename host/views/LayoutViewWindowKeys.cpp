// LayoutViewWindow's keys: zoom, pages, undo and redo, a plug-in tool's key handlers, the selection
// tool's arrows, and the text tool's caret moves, typing and deleting.

#include "host/views/LayoutViewWindow.h"

#include "host/base/PMString.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/IDataBase.h"
#include "host/documents/IPageStructure.h"
#include "host/events/HostEvents.h"
#include "host/events/KeyEvent.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/native/KeySyms.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/session/ISession.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/TextEditing.h"
#include "host/views/TextPlaces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
namespace hs {

namespace {

using keysym::kBackSpace, keysym::kDelete, keysym::kDown, keysym::kEnd, keysym::kEscape, keysym::kHome,
    keysym::kKeyPadAdd, keysym::kKeyPadEnter, keysym::kKeyPadSubtract, keysym::kLeft, keysym::kPageDown,
    keysym::kPageUp, keysym::kReturn, keysym::kRight, keysym::kUp;

// Turns key presses into edits, moves and view changes for the document on show. OnKey takes each
// event and offers it in a fixed order: a plug-in tool's handlers, the text caret's movement keys,
// the Control combinations, page keys, then the current tool's own keys. Typing, deleting and
// caret moves start from the selection state kept for the database, so each reads it afresh.
// MoveCaret also keeps an anchor and an active end in the window, since the stored range alone
// does not tell which end moves.
InterfacePtr<ICommandHistory> History() {
  ISession* session = GetExecutionContextSession();
  if (!session) return InterfacePtr<ICommandHistory>();
  InterfacePtr<IPMUnknown> processor(session->QueryCommandProcessor());
  return InterfacePtr<ICommandHistory>(processor, IID_ICOMMANDHISTORY);
}

}  // namespace

// Replaces the selected range with the text, or inserts it at a caret, where the range has length
// 0. Empty text returns early, so it leaves a selected range in place instead of deleting it.
void LayoutViewWindow::TypeText(const std::string& utf8) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText || utf8.empty()) return;
  // The two ends may come in either order: start 8 and end 3 give start 3 and length 5.
  const int32 start = std::min(state.start, state.end);
  const int32 length = std::abs(state.end - state.start);
  text_editing::ReplaceRange(db, state, start, length, PMString(utf8).GetWString(), "Typing", true);
}

// Removes the selected range whatever the direction; forward matters only at a caret, where one
// neighbouring place is looked up.
void LayoutViewWindow::DeleteText(bool forward) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText) return;
  InterfacePtr<ITextModel> model(UIDRef(db, state.story), IID_ITEXTMODEL);
  if (!model) return;
  int32 start = std::min(state.start, state.end);
  int32 length = std::abs(state.end - state.start);
  if (length == 0) {
    // The character after (or before) the caret in its own text: a cell's first and last
    // characters stay in their cell, a pair of surrogates goes as one.
    const TextPlaces places(db, state.story);
    const int32 other = forward ? places.Next(start) : places.Previous(start);
    // No place further on in that direction, so there is nothing to delete.
    if (other == start) return;
    // The length is taken while start is still the caret. With the caret at 5 and a surrogate pair
    // before it, Previous gives 3: length 2, then start 3.
    length = std::abs(other - start);
    start = std::min(start, other);
  }
  text_editing::ReplaceRange(db, state, start, length, {}, "Typing", true);
}

bool LayoutViewWindow::Edit(EditAction action) {
  if (!view_ || view_->GetDocument().IsNull()) return false;
  // Taken before the action runs: FeedbackBox reads the current selection, so afterwards it could
  // no longer tell where the old handles stood.
  const PixelBox before = FeedbackBox();
  // The middle of the view in window pixels; the tool bar's height is added because the view
  // begins below it.
  const PMPoint centre = WindowToSpread(PMPoint{ViewWidth() / 2.0, kToolBarHeight + ViewHeight() / 2.0});
  const bool done = LayoutEdit::Run(document_.GetDataBase(), view_->GetSpread(), centre, action);
  // What changed in the document is repainted as every change is; the selection's feedback here.
  if (done) PaintRect(before.Union(FeedbackBox()));
  return done;
}

void LayoutViewWindow::Undo(bool redo) { UndoIn(document_.GetDataBase(), redo); }

// Returns whether there was a step to undo or redo. The selection check below runs in either case.
bool LayoutViewWindow::UndoIn(IDataBase* db, bool redo) {
  InterfacePtr<ICommandHistory> history = History();
  if (!history || !db) return false;
  const bool can = redo ? history->CanRedo(db) : history->CanUndo(db);
  if (can) {
    if (redo) {
      history->Redo(db);
    } else {
      history->Undo(db);
    }
  }
  // A text selection beyond the story's new end falls back to its end.
  const SelectionState state = selection::GetState(db);
  if (state.kind == SelectionState::Kind::kText) {
    InterfacePtr<ITextModel> model(UIDRef(db, state.story), IID_ITEXTMODEL);
    // The last valid caret place is one before the total length: 10 characters give 9. An empty or
    // unavailable story gives 0.
    const int32 last = model ? std::max(0, model->TotalLength() - 1) : 0;
    if (state.start > last || state.end > last) {
      InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
      // Each end is limited by itself: with last at 9, a selection 7-12 becomes 7-9, and 11-12
      // becomes a caret at 9.
      if (suite) suite->SetTextSelection(UIDRef(db, state.story), std::min(state.start, last), std::min(state.end, last));
    }
  }
  return can;
}

// The order of the tests decides who gets a key, so moving a block changes behaviour: each one
// returns for the keys it takes.
void LayoutViewWindow::OnKey(const NativeEvent& event) {
  if (!view_ || view_->GetDocument().IsNull()) return;
  const bool control = (event.modifiers & kNativeControl) != 0;
  const bool shift = (event.modifiers & kNativeShift) != 0;
  const uint32 key = event.keySym;
  // A plug-in's tool: its key handlers see the key first.
  if (tool_ == Tool::kPlugIn && !control) {
    // Zero means the key is not offered to the handlers. Arrows and page keys without text stay at
    // zero, as does a character of several UTF-8 bytes.
    int32 hostKey = 0;
    if (key == kBackSpace) hostKey = kBackspaceKey;
    else if (key == kDelete) hostKey = kDeleteKey;
    else if (key == kReturn || key == kKeyPadEnter) hostKey = kReturnKey;
    else if (key == kEscape) hostKey = kEscapeKey;
    else if (event.text.size() == 1 && static_cast<unsigned char>(event.text[0]) >= 0x20) hostKey = static_cast<unsigned char>(event.text[0]);
    if (hostKey != 0 && HostEvents::InjectKey(KeyEventKind::kKeyDown, hostKey, shift ? kShiftModifier : 0)) {
      Paint();
      return;
    }
    if (key == kEscape) return SetTool(Tool::kSelection);
  }
  // Stands before the Control block so that Control with an arrow reaches MoveCaret, where it
  // moves by words.
  if (tool_ == Tool::kText && (key == kLeft || key == kRight || key == kUp || key == kDown || key == kHome ||
                               key == kEnd)) {
    return MoveCaret(key, control, shift);
  }
  if (control) {
    if (key == '=' || key == '+' || key == kKeyPadAdd) return SetZoom(view_->GetZoom() * kZoomStep);
    if (key == '-' || key == kKeyPadSubtract) return SetZoom(view_->GetZoom() / kZoomStep);
    if (key == '0') return FitPage();
    // Shift, not the letter's case, picks redo, so a capital Z from Caps Lock alone still undoes.
    if (key == 'z' || key == 'Z') return Undo(shift);
    if (key == 'y') return Undo(true);
    // Without the main window's menus (which take these keys first), the Edit keys work here.
    if (key == 'a' || key == 'A') Edit(EditAction::kSelectAll);
    if (key == 'c' || key == 'C') Edit(EditAction::kCopy);
    if (key == 'x' || key == 'X') Edit(EditAction::kCut);
    if (key == 'v' || key == 'V') Edit(EditAction::kPaste);
    // Any other Control combination ends here, so Control+T does not go on to switch tools.
    return;
  }
  IDataBase* db = document_.GetDataBase();
  if (key == kPageUp || key == kPageDown) {
    const std::vector<UID> pages = DocumentPages();
    const auto at = std::find(pages.begin(), pages.end(), view_->GetPage());
    // Without the current page in the list there is no neighbour to go to; at the first or last
    // page the key does nothing.
    if (at == pages.end()) return;
    if (key == kPageUp && at != pages.begin()) GoToPage(*(at - 1));
    if (key == kPageDown && at + 1 != pages.end()) GoToPage(*(at + 1));
    return;
  }
  // A plug-in's tool keeps the keys its handlers did not take: they are not the host tools' keys
  // (a "t" typed for a plug-in's note does not switch tools).
  if (tool_ == Tool::kPlugIn) return;
  if (tool_ == Tool::kText) {
    if (key == kEscape) return SetTool(Tool::kSelection);
    if (key == kBackSpace) return DeleteText(false);
    if (key == kDelete) return DeleteText(true);
    if (key == kReturn || key == kKeyPadEnter) return TypeText("\r");
    // The cast matters where char is signed: the first byte of "é" in UTF-8, 0xC3, would be
    // negative and fail the test. Control characters and 0x7f are kept out of the story.
    if (!event.text.empty() && static_cast<unsigned char>(event.text[0]) >= 0x20 && event.text[0] != 0x7f) {
      return TypeText(event.text);
    }
    // The text tool lets no key through to the switch below, where "t" and "f" would change tools.
    return;
  }
  const PMReal step = shift ? 10 : 1;
  switch (key) {
    case kLeft: return MoveSelection(-step, 0);
    case kRight: return MoveSelection(step, 0);
    case kUp: return MoveSelection(0, -step);
    case kDown: return MoveSelection(0, step);
    case kDelete:
    case kBackSpace: Edit(EditAction::kClear); return;
    case kEscape: {
      // With the frame tool, Escape only leaves the tool; the selection stays until a second
      // Escape.
      if (tool_ == Tool::kFrame) return SetTool(Tool::kSelection);
      // The box has to be read while the selection still exists, or its outlines would not be
      // covered by the repaint.
      const PixelBox before = FeedbackBox();
      selection::SetState(db, SelectionState());
      PaintRect(before);
      return;
    }
    case 't':
    case 'T': return SetTool(Tool::kText);
    case 'f':
    case 'F': return SetTool(Tool::kFrame);
    default: return;
  }
}

// Works out where the active end goes, then sets the selection from anchor to target. With extend
// the anchor stays put; without it both ends meet at the target.
void LayoutViewWindow::MoveCaret(uint32 key, bool control, bool extend) {
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText || !db->IsValidUID(state.story)) return;
  const PixelBox before = FeedbackBox();
  // The end that moves: the one the last move or drag left active, when the selection is still
  // the one those made.
  const int32 low = std::min(state.start, state.end), high = std::max(state.start, state.end);
  // Compared as low and high because the suite is given the ends in order. Anchor 8 and active 3
  // still match a selection 3-8, so the next Shift+arrow goes on from 3. Any other range or story
  // resets both ends.
  if (textStory_ != state.story || std::min(textAnchor_, textActive_) != low || std::max(textAnchor_, textActive_) != high) {
    textStory_ = state.story;
    textAnchor_ = state.start;
    textActive_ = state.end;
  }
  const TextPlaces places(db, state.story);
  int32 target = textActive_;
  // With 3-8 selected, Left goes to 3 and Right to 8, even with Control. The other keys start from
  // the active end.
  if (!extend && low != high && (key == kLeft || key == kRight)) {
    // An arrow without Shift ends a range at its side.
    target = key == kLeft ? low : high;
  } else if (key == kLeft) {
    target = control ? places.WordBefore(textActive_) : places.Previous(textActive_);
  } else if (key == kRight) {
    target = control ? places.WordAfter(textActive_) : places.Next(textActive_);
  } else if (key == kUp) {
    target = places.LineAbove(textActive_);
  } else if (key == kDown) {
    target = places.LineBelow(textActive_);
  } else if (key == kHome) {
    target = places.LineStart(textActive_);
  } else if (key == kEnd) {
    target = places.LineEnd(textActive_);
  }
  if (!extend) textAnchor_ = target;
  textActive_ = target;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (!suite) return;
  // The smaller end goes first: anchor 8 and target 2 select 2-8, while the fields remember that 2
  // is the moving end.
  suite->SetTextSelection(UIDRef(db, state.story), std::min(textAnchor_, target), std::max(textAnchor_, target));
  if (textAnchor_ == target) {
    Journal::Write("view", "caret story " + std::to_string(state.story) + " at " + std::to_string(target));
  } else {
    Journal::Write("view", "text selection story " + std::to_string(state.story) + " " +
                               std::to_string(std::min(textAnchor_, target)) + "-" + std::to_string(std::max(textAnchor_, target)));
  }
  // Covers the old place as well as the new, so the former caret or highlight is cleared.
  PaintRect(before.Union(FeedbackBox()));
}

}  // namespace hs
