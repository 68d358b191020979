/*
 * Turns a text edit into one undo step: ReplaceRange picks a delete, replace or insert command,
 * runs it inside a sequence and puts the caret after the new text. Typing steps carry tags for the
 * caret they start from and the one they leave, so that matching neighbours can join. A replay
 * added to the step restores the selection through SelectText.
 */
#include "host/views/TextEditing.h"

#include "host/base/PMString.h"
#include "host/base/WideString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/text/ITextModelCmds.h"

#include <memory>

namespace hs::text_editing {

namespace {

// The tag of a typing run whose caret stands at the index.
std::string TypingRunAt(UID story, int32 caret) { return "typing story " + std::to_string(story) + " at " + std::to_string(caret); }

// Replays call this at undo or redo, so the document and story are checked anew.
void SelectText(IDataBase* db, UID story, int32 start, int32 end) {
  DocumentManager* documents = DocumentManager::Running();
  if (!documents || !documents->IsOpen(db) || !db->IsValidUID(story)) return;
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(db), IID_ITEXTSELECTIONSUITE);
  if (suite) suite->SetTextSelection(UIDRef(db, story), start, end);
}

}  // namespace

bool ReplaceRange(IDataBase* db, const SelectionState& before, int32 start, int32 length, const std::wstring& text,
                  const char* name, bool typing) {
  if (!db || before.kind != SelectionState::Kind::kText) return false;
  const UID story = before.story;
  InterfacePtr<ITextModelCmds> commands(UIDRef(db, story), IID_ITEXTMODELCMDS);
  CommandProcessor* processor = CommandProcessor::Running();
  if (!commands || !processor || (text.empty() && length <= 0)) return false;
  auto wide = std::make_shared<WideString>(text);
  InterfacePtr<ICommand> command(text.empty()   ? commands->DeleteCmd(start, length)
                                 : length > 0 ? commands->ReplaceCmd(start, length, wide)
                                              : commands->InsertCmd(start, wide));
  if (!command) return false;
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  if (!sequence) return false;
  PMString title(typing ? "Typing" : name);
  title.SetTranslatable(kFalse);
  sequence->SetName(title);
  // Three characters at 10 replaced by five put the caret at 15.
  const int32 caret = start + wide->CharCount();
  // Typing over a selected range passes an empty previous tag, so it continues no run.
  if (typing) processor->TagStep(TypingRunAt(story, caret), before.start == before.end ? TypingRunAt(story, before.start) : "");
  const ErrorCode processed = CmdUtils::ProcessCommand(command);
  if (processed == kSuccess) {
    const int32 anchor = before.start, active = before.end;
    // Values are captured by copy, as the replay outlives this call and its references.
    processor->AddReplay([db, story, anchor, active, caret](bool undo) {
      if (undo) {
        SelectText(db, story, std::min(anchor, active), std::max(anchor, active));
      } else {
        SelectText(db, story, caret, caret);
      }
    });
  }
  // The sequence is ended first in this test, so it is closed even when the command failed.
  if (CmdUtils::EndCommandSequence(sequence) != kSuccess || processed != kSuccess) return false;
  SelectText(db, story, caret, caret);
  return true;
}

}  // namespace hs::text_editing
