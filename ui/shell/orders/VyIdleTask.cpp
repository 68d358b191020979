/*
 * Runs the main thread's periodic pass, in which each step does a small piece of waiting work and
 * returns. The guarded steps share one busy flag, because a message box or an order can let the
 * host call the task again before the pass has ended. Messages and orders are taken one per pass,
 * so a backlog is worked off over several calls. The order queue is filled elsewhere; here its
 * first entry is run, removed and, if flagged so, deleted.
 */
#include "ui/shell/orders/VyIdleTask.h"

#include "InDesignModel/Interfaces/IZelCheckinMessage.h"
#include "InDesignModel/Interfaces/IZelKillUserMessage.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelMergeDoc.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/documents/IDocumentList.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"
#include "session/ZelCheckinMessageData.h"
#include "session/ZelKillUserMessageData.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetDocumentInfo.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace {

constexpr int kQuestionIcon = 1;
constexpr int kWarningIcon = 2;
constexpr int kYes = 1;

/// Clears the busy flag when the guarded part of a pass ends, however it ends.
class BusyScope
{
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  // A reference to the caller's flag, which must outlive this scope.
  bool& busy_;
};

// Gives an empty pointer when there is no session, so callers must test the result before use.
template <typename Interface>
hs::InterfacePtr<Interface> QueryWorkspaceInterface()
{
  hs::ISession* session = hs::GetExecutionContextSession();
  if (session == nullptr)
    return hs::InterfacePtr<Interface>();
  const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
  return hs::InterfacePtr<Interface>(workspace, Interface::kDefaultIID);
}

} // namespace

VyIdleTask::VyIdleTask(hs::IPMUnknown* boss)
    : VyIdleTask(boss, KelOrdenManager::GetInstance(), [] { return std::chrono::steady_clock::now(); })
{
}

// `lastAutosave_` is read from `clock_`, not from the moved-from parameter, so `clock_` must stay
// declared before it. Starting at the current time makes the first autosave wait a full interval.
// An empty `saveRound` selects the real round over the open documents.
VyIdleTask::VyIdleTask(hs::IPMUnknown* boss, KelOrdenManager& queue, Clock clock, SaveRound saveRound)
    : CIdleTask(boss), queue_(queue), clock_(std::move(clock)),
      saveRound_(saveRound ? std::move(saveRound) : SaveRound(&VyIdleTask::SaveSystemDocuments)),
      lastAutosave_(clock_())
{
}

VyIdleTask::~VyIdleTask() = default;

hs::uint32 VyIdleTask::RunTask(hs::uint32 appFlags, hs::IdleTimer*)
{
  if ((appFlags & kBusyFlagsMask) != 0)
    return kOnFlagChange;
  if (busy_)
    return kNextEventCycle;
  // Held for the whole pass.
  const hs::InterfacePtr<IZelModelUtils> modelUtils(QuerySessionModelUtils());
  {
    const BusyScope busy(busy_);
    OrderHooks::UpdateColourSchemeFromHost();
    Autosave();
    if (modelUtils && modelUtils->WasLinkDifferentEisAttempted()) {
      // Cleared before the box opens, so one attempt is reported once.
      modelUtils->SetLinkDifferentEisAttempted(false);
      ShowMessageBox(kWarningIcon, "Zel", TranslatedText(L"You can not link elements belonging to different eis"));
    }
    OrderHooks::RunTagTasks();
    CheckinMessage();
    RunOneOrder();
  }
  // The busy flag is already clear here, so a nested call made during these two steps can run a
  // full pass.
  VyLocalLoginUtils::GetInstance().ProcessLoginRequest();
  KillUserMessage();
  return kNextEventCycle;
}

void VyIdleTask::Autosave()
{
  const int minutes = ZelLoginData::GetInstance().GetAutoSaveMinutes();
  if (minutes == 0)
    return;
  const auto now = clock_();
  // The cast drops the unfinished minute: with a setting of 5, an elapsed 4 min 59 s counts as 4
  // and does not save yet.
  const auto elapsed = std::chrono::duration_cast<std::chrono::minutes>(now - lastAutosave_).count();
  if (elapsed < minutes)
    return;
  saveRound_();
  // Stores the time read before the round, so the interval runs from start to start and a slow
  // round does not lengthen it.
  lastAutosave_ = now;
}

void VyIdleTask::SaveSystemDocuments()
{
  hs::ISession* session = hs::GetExecutionContextSession();
  if (session != nullptr) {
    const hs::InterfacePtr<hs::IApplication> application(session->QueryApplication());
    const hs::InterfacePtr<hs::IDocumentList> documents(application, hs::IID_IDOCUMENTLIST);
    if (documents) {
      for (hs::int32 index = 0; index < documents->GetDocCount(); ++index) {
        const hs::UIDRef ref = documents->GetNthDocRef(index);
        const KelDocument document(ref);
        if (document.GetDocumentId() != 0 && !document.IsReadOnly())
          ZiDocument(ref).Save();
      }
    }
  }
}

void VyIdleTask::CheckinMessage()
{
  // The message leaves the list before any check, so one that fails a later test or a server call
  // is dropped, not tried again.
  const auto messages = QueryWorkspaceInterface<IZelCheckinMessage>();
  ZelCheckinMessageData message;
  if (!messages || !messages->PopMessage(message))
    return;
  SCGetDocumentInfo command;
  command.SetIntParam0(message.documentId);
  ZelServerCall call;
  if (!call.Execute(command, nullptr, false) || command.HasError())
    return;
  if (command.GetResultInt1() != kPageDocumentType)
    return;
  const std::int32_t serverVersion = command.GetResultInt2();
  KelDocument document = KelDocument::FindOpenDocument(message.documentId, kPageDocumentType);
  // An id of 0 counts as no open document. With version 4 open and 5 on the server the user is
  // asked; with 5 and 5 nothing happens.
  if (document.GetDocumentId() == 0 || document.GetVersion() >= serverVersion)
    return;
  if (AskYesNo(kQuestionIcon, "Zel",
               TranslatedText(L"The document you are editing has been modified. Do you want to merge them?")) == kYes) {
    ZelMergeDoc merge;
    merge.MergeServerVersion(message.documentId);
  }
}

void VyIdleTask::RunOneOrder()
{
  KelOrden* order = queue_.First();
  if (order == nullptr)
    return;
  // Read before the run, since afterwards the order may no longer exist.
  const bool deleteAfterRun = order->IsDeleteAfterRun();
  order->Run();
  // Not dereferenced from here on: its waiter may already have deleted it.
  queue_.Remove(order);
  // Deleted only after its removal, so the queue does not keep a pointer to a destroyed order.
  if (deleteAfterRun)
    delete order;
}

void VyIdleTask::KillUserMessage()
{
  const auto messages = QueryWorkspaceInterface<IZelKillUserMessage>();
  ZelKillUserMessageData message;
  if (!messages || !messages->PopMessage(message))
    return;
  // A message for another user has already been popped and is simply discarded.
  if (message.userId != ZelLoginData::GetInstance().GetUserId())
    return;
  OrderHooks::SetDisplayStatusDisabled(true);
  ShowMessageBox(kWarningIcon, "Zel",
                 TranslatedText(L"You have been disconnected.\nSave your documents locally and close indesign."));
}
