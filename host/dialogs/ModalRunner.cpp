/*
 * Two ways to decide a dialog: from a queue of prepared answers, or by turning the event loop
 * until DialogManager holds a result. Both write the outcome to the journal and return true only
 * for OK.
 */
#include "host/dialogs/ModalRunner.h"

#include "host/dialogs/DialogManager.h"
#include "host/dialogs/IDialog.h"
#include "host/journal/Journal.h"
#include "host/events/EventLoop.h"
#include "host/views/HostUI.h"

namespace hs {

bool ScriptedModalRunner::RunModal(IDialog& dialog, const std::string& name) {
  if (answers_.empty()) {
    Journal::Write("dialog", "\"" + name + "\" unscripted: cancel");
    return false;
  }
  // Taken off the queue first, so each answer serves one dialog.
  DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  // Fields are filled in widget ID order, even when the answer is cancel.
  for (const auto& [widget, text] : answer.fields) {
    dialog.SetField(widget, text);
    Journal::Write("dialog", "\"" + name + "\" field " + ToHex(widget) + " = \"" + text + "\"");
  }
  Journal::Write("dialog", "\"" + name + "\" " + (answer.ok ? "OK" : "cancel"));
  return answer.ok;
}

bool InteractiveModalRunner::RunModal(IDialog&, const std::string& name) {
  EventLoop& loop = *EventLoop::Running();
  if (!loop.IsInteractive()) {
    Journal::Write("dialog", "\"" + name + "\" headless: cancel");
    return false;
  }
  DialogManager& dialogs = HostUI::Running()->GetDialogs();
  Journal::Write("dialog", "\"" + name + "\" modal loop");
  while (!dialogs.GetModalResult() && loop.IsRunning()) loop.RunNestedIteration();
  // The result is still empty when the loop stopped first, which counts as cancel.
  const bool ok = dialogs.GetModalResult().value_or(false);
  Journal::Write("dialog", "\"" + name + "\" " + (ok ? "OK" : "cancel"));
  return ok;
}

}  // namespace hs
