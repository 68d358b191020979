#pragma once
// Runs a modal host dialog until it closes.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <deque>
#include <map>
#include <string>

namespace hs {

class IDialog;

// Injectable: the host's dialogs go through the runner the test or the runner set (see
// DialogManager). Serves host dialogs only; the toolkit's own dialogs run in the toolkit.
class ModalRunner {
public:
  virtual ~ModalRunner() = default;
  // Runs the open dialog until it closes; true for OK, false for cancel.
  virtual bool RunModal(IDialog& dialog, const std::string& name) = 0;
};

// One answer of the scripted runner: the fields it fills, then OK or cancel.
struct DialogAnswer {
  std::map<WidgetID, std::string> fields;
  bool ok = true;
};

// Answers each dialog with the next scripted answer; without one, the dialog closes with cancel.
// Never blocks. Journaled ("dialog").
class ScriptedModalRunner final : public ModalRunner {
public:
  void Script(DialogAnswer answer) { answers_.push_back(std::move(answer)); }
  std::size_t Pending() const { return answers_.size(); }
  bool RunModal(IDialog& dialog, const std::string& name) override;

private:
  std::deque<DialogAnswer> answers_;
};

// Runs the main loop's nested iterations (a dispatch, then a wait on events) until the dialog is
// ended (DialogManager::EndModal) or the loop stops; a stop signal stops it, so the dialog closes
// with cancel, and once stopped a dialog closes with cancel at once. Headless it never blocks: the
// dialog closes with cancel.
class InteractiveModalRunner final : public ModalRunner {
public:
  bool RunModal(IDialog& dialog, const std::string& name) override;
};

}  // namespace hs
