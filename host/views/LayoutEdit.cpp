/*
 * Carries out cut, copy, paste, clear and select all in a layout, on text when the selection is
 * text and on frames otherwise. Run asks Can first, then hands over to RunOnText or RunOnFrames.
 * All of them share one clipboard record that tells whether text or frames were copied last: the
 * text itself is held there, while frames stay in the session's scrap. The document is changed
 * through commands and text_editing, and the actions are journaled under "edit".
 */
#include "host/views/LayoutEdit.h"

#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/IScrapUtils.h"
#include "host/scrap/ScrapIDs.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/TextIDs.h"
#include "host/views/TextEditing.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hs {

namespace {

// What was copied last, and the text when it was text.
struct EditClipboard {
  // kNone lasts until the first copy or cut made here; until then paste is refused, even if the
  // scrap already holds frames.
  enum class Kind { kNone, kText, kFrames };
  Kind last = Kind::kNone;
  std::wstring text;
};

// One record for the whole process, not one per document, so text copied in one document can be
// pasted into another.
EditClipboard& TheEditClipboard() {
  static EditClipboard clipboard;
  return clipboard;
}

InterfacePtr<IScrapUtils> EditScrapUtils() { return InterfacePtr<IScrapUtils>(UtilsBoss::QueryUtils<IScrapUtils>()); }

// The session's page-item scrap, made current or not.
InterfacePtr<IPageItemScrapData> EditActiveScrap() {
  InterfacePtr<IScrapUtils> utils = EditScrapUtils();
  InterfacePtr<IClipboardController> clipboard(utils ? static_cast<IClipboardController*>(utils->QueryScrapController()) : nullptr);
  // A state other than 0 is treated like a missing controller: the caller gets a null pointer and
  // has nothing to paste.
  if (!clipboard || clipboard->GetClipboardState() != 0) return {};
  return InterfacePtr<IPageItemScrapData>(static_cast<IPageItemScrapData*>(clipboard->QueryActiveScrap()));
}

// The frames of the layout selection that still exist.
std::vector<UID> SelectedFrames(IDataBase* db, const SelectionState& state) {
  // The selection state can still list deleted items. They are dropped here, so the result may be
  // empty although the selection is not.
  std::vector<UID> items;
  if (state.kind != SelectionState::Kind::kLayout) return items;
  for (UID item : state.items)
    if (db->IsValidUID(item)) items.push_back(item);
  return items;
}

// Every frame on the spread a marquee could select: its top-level items but its pages and guides.
std::vector<UID> FramesOfSpread(IDataBase* db, UID spread) {
  std::vector<UID> items;
  if (spread == kInvalidUID || !db->IsValidUID(spread)) return items;
  for (UID item : layout::TopLevelItems(db, spread)) {
    const ClassID boss = db->GetClass(item);
    if (boss != kPageBoss && boss != kGuideItemBoss) items.push_back(item);
  }
  return items;
}

// The text of the range as plain text: paragraph ends, tabs and line breaks stay; the anchors of
// owned items (inline frames, tables, notes) and invisible markers go.
std::wstring PlainText(IDataBase* db, UID story, int32 start, int32 length) {
  InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
  if (!model || length <= 0) return {};
  const std::wstring text = model->GetText(start, length).GetWString();
  std::wstring plain;
  for (const wchar_t c : text) {
    // A range of three characters, "A", an anchor and "B", comes out as "AB". The result can thus
    // be shorter than the range, or empty, and an empty one cannot be pasted.
    const bool control = c < 0x20 && c != L'\r' && c != L'\t' && c != L'\n';
    if (control || c == kTextChar_ObjectReplacement || c == kTextChar_ZeroWidthNonBreak || c == kTextChar_FrameBreak) continue;
    plain.push_back(c);
  }
  return plain;
}

std::string CountText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Runs the command in a step of its own named `name`; whether it ran.
bool ProcessNamed(ICommand* command, const char* name) {
  if (!command) return false;
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  if (!sequence) return false;
  PMString title(name);
  // The name is shown as written and not looked up as a string key.
  title.SetTranslatable(kFalse);
  sequence->SetName(title);
  const ErrorCode processed = CmdUtils::ProcessCommand(command);
  // Ended even when the command failed, so that the sequence is not left open. Both results must
  // be good for the step to count as done.
  const ErrorCode ended = CmdUtils::EndCommandSequence(sequence);
  return processed == kSuccess && ended == kSuccess;
}

bool DeleteFrames(IDataBase* db, const std::vector<UID>& items, const char* name) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kDeleteCmdBoss));
  // With nothing to delete it stops here, before ProcessNamed opens a step.
  if (!command || items.empty()) return false;
  UIDList list(db);
  for (UID item : items) list.Append(item);
  command->SetItemList(list);
  return ProcessNamed(command, name);
}

bool PasteFrames(IDataBase* db, UID spread, const PMPoint& centre) {
  InterfacePtr<IPageItemScrapData> scrap = EditActiveScrap();
  const std::vector<UID> layers = layout::DocumentLayers(db);
  if (!scrap || scrap->IsEmpty() || layers.empty() || spread == kInvalidUID) return false;
  // The copies go to the document's first listed layer, on the spread being shown. Without a
  // spread layer for it the paste is refused below.
  const UID layer = layout::SpreadLayerFor(db, spread, layers.front(), false);
  const UIDList items = scrap->GetItemList();
  InterfacePtr<ICommand> paste(CmdUtils::CreateCommand(kPasteCmdBoss));
  InterfacePtr<ICopyCmdData> data(paste, IID_ICOPYCMDDATA);
  if (!paste || !data || layer == kInvalidUID || items.IsEmpty()) return false;
  // The copies' bounds together, centred on what the view shows.
  PMRect bounds;
  bool first = true;
  for (UID item : items.GetUIDs()) {
    // The scrap's items are measured in the database of their own list, which need not be db.
    const PMRect one = layout::BoundsInSpread(items.GetDataBase(), item);
    // The first item sets the bounds. Starting the union from the default rectangle would draw
    // that rectangle's own coordinates into it.
    bounds = first ? one : PMRect{std::min(bounds.left, one.left), std::min(bounds.top, one.top),
                                  std::max(bounds.right, one.right), std::max(bounds.bottom, one.bottom)};
    first = false;
  }
  data->Set(paste, items, UIDRef(db, layer), scrap, 1);
  const PMPoint middle = bounds.GetCenter();
  // One offset for all copies keeps their distances from each other. Bounds from 0 to 100 have
  // their middle at 50; with the centre at 300 the offset is 250 and the copies span 250 to 350.
  data->SetOffset(PMPoint{centre.x - middle.x, centre.y - middle.y});
  if (CmdUtils::ProcessCommand(paste) != kSuccess) return false;
  // After processing, the command's item list holds the pasted frames. They become the selection,
  // so that the next action applies to them.
  const UIDList* pasted = paste->GetItemList();
  if (pasted && pasted->GetDataBase() == db) selection::SetState(db, SelectionState::Layout(pasted->GetUIDs()));
  Journal::Write("edit", "paste " + CountText(pasted ? static_cast<std::size_t>(pasted->Length()) : 0, "frame", "frames"));
  return true;
}

bool RunOnText(IDataBase* db, const SelectionState& state, EditAction action) {
  // A selection may run backwards: start 9 and end 4 give start 4 and length 5.
  const int32 start = std::min(state.start, state.end), length = std::abs(state.end - state.start);
  EditClipboard& clipboard = TheEditClipboard();
  switch (action) {
    case EditAction::kCopy:
    case EditAction::kCut: {
      if (length == 0) return false;
      // Taken before a cut removes the range. The removal covers all of it, including the anchors
      // that PlainText leaves out, so a later paste does not bring those back.
      clipboard.text = PlainText(db, state.story, start, length);
      // From here on paste inserts this text, and frames copied earlier are no longer offered.
      clipboard.last = EditClipboard::Kind::kText;
      Journal::Write("edit", std::string(action == EditAction::kCut ? "cut " : "copy ") +
                                 CountText(clipboard.text.size(), "character", "characters"));
      return action == EditAction::kCopy || text_editing::ReplaceRange(db, state, start, length, {}, "Cut");
    }
    case EditAction::kClear:
      if (length == 0) return false;
      Journal::Write("edit", "clear " + CountText(static_cast<std::size_t>(length), "character", "characters"));
      return text_editing::ReplaceRange(db, state, start, length, {}, "Delete");
    case EditAction::kPaste:
      if (clipboard.last != EditClipboard::Kind::kText || clipboard.text.empty()) return false;
      Journal::Write("edit", "paste " + CountText(clipboard.text.size(), "character", "characters"));
      // With a length of 0 this inserts at the caret; otherwise the selected range is replaced in
      // the same call.
      return text_editing::ReplaceRange(db, state, start, length, clipboard.text, "Paste");
    case EditAction::kSelectAll: {
      InterfacePtr<ITextModel> model(UIDRef(db, state.story), IID_ITEXTMODEL);
      // Select all stays within the thread that holds the selection's start and does not take the
      // whole story. A thread at 20 with length 11 gives the selection 20 to 30.
      int32 threadStart = 0, threadLength = 0;
      if (!model || !model->GetThreadAt(start, &threadStart, &threadLength)) return false;
      // The thread's text without its terminator.
      const int32 end = threadStart + std::max(0, threadLength - 1);
      InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
      if (!suite || suite->SetTextSelection(UIDRef(db, state.story), threadStart, end) != kSuccess) return false;
      Journal::Write("edit", "select all: text selection story " + std::to_string(state.story) + " " + std::to_string(threadStart) +
                                 "-" + std::to_string(end));
      return true;
    }
  }
  return false;
}

bool RunOnFrames(IDataBase* db, UID spread, const PMPoint& centre, EditAction action) {
  const std::vector<UID> items = SelectedFrames(db, selection::GetState(db));
  switch (action) {
    case EditAction::kCopy:
    case EditAction::kCut: {
      InterfacePtr<IScrapUtils> utils = EditScrapUtils();
      if (items.empty() || !utils) return false;
      UIDList list(db);
      for (UID item : items) list.Append(item);
      // The copy comes first: when it fails, a cut ends here with its frames still in place and
      // the clipboard record unchanged.
      if (utils->CopyToScrap(list) != kSuccess) return false;
      // Only the kind is recorded, as the frames are in the scrap. The old text is dropped because
      // it can no longer be pasted.
      TheEditClipboard().last = EditClipboard::Kind::kFrames;
      TheEditClipboard().text.clear();
      Journal::Write("edit", std::string(action == EditAction::kCut ? "cut " : "copy ") + CountText(items.size(), "frame", "frames"));
      // A copy is finished at this point; a cut succeeds only if the deletion does, in a step
      // named "Cut".
      return action == EditAction::kCopy || DeleteFrames(db, items, "Cut");
    }
    case EditAction::kClear:
      if (items.empty()) return false;
      Journal::Write("edit", "clear " + CountText(items.size(), "frame", "frames"));
      return DeleteFrames(db, items, "Delete");
    case EditAction::kPaste:
      // When text was copied last the paste is refused, even if the scrap still holds older
      // frames.
      return TheEditClipboard().last == EditClipboard::Kind::kFrames && PasteFrames(db, spread, centre);
    case EditAction::kSelectAll: {
      const std::vector<UID> all = FramesOfSpread(db, spread);
      // A spread without frames keeps the present selection.
      if (all.empty()) return false;
      selection::SetState(db, SelectionState::Layout(all));
      Journal::Write("edit", "select all: " + CountText(all.size(), "frame", "frames"));
      return true;
    }
  }
  return false;
}

}  // namespace

bool LayoutEdit::Can(IDataBase* db, EditAction action) {
  if (!db) return false;
  const SelectionState state = selection::GetState(db);
  const EditClipboard& clipboard = TheEditClipboard();
  // Text selections are settled here; every other kind, no selection included, falls through to
  // the frame rules. So paste and select all do not need a selected frame.
  if (state.kind == SelectionState::Kind::kText) {
    switch (action) {
      case EditAction::kCut:
      case EditAction::kCopy:
      // A bare caret has equal ends and leaves nothing to cut, copy or clear.
      case EditAction::kClear: return state.start != state.end;
      case EditAction::kPaste: return clipboard.last == EditClipboard::Kind::kText && !clipboard.text.empty();
      case EditAction::kSelectAll: return true;
    }
    return false;
  }
  switch (action) {
    case EditAction::kCut:
    case EditAction::kCopy:
    case EditAction::kClear: return !SelectedFrames(db, state).empty();
    case EditAction::kPaste: {
      if (clipboard.last != EditClipboard::Kind::kFrames) return false;
      // The record alone is not enough: the scrap may have been emptied since the copy, so it is
      // asked as well.
      InterfacePtr<IPageItemScrapData> scrap = EditActiveScrap();
      return scrap && !scrap->IsEmpty();
    }
    // Can is not told the spread, so this is true even for an empty one; Run then returns false.
    case EditAction::kSelectAll: return true;
  }
  return false;
}

bool LayoutEdit::Run(IDataBase* db, UID spread, const PMPoint& centre, EditAction action) {
  // Asked again here, so a caller may call Run without asking Can itself.
  if (!db || !Can(db, action)) return false;
  const SelectionState state = selection::GetState(db);
  // Text actions follow the selection alone; spread and centre matter only to frames, for paste
  // and select all.
  if (state.kind == SelectionState::Kind::kText) return RunOnText(db, state, action);
  return RunOnFrames(db, spread, centre, action);
}

}  // namespace hs
