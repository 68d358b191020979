// The active selections of the session: one abstract selection per open document, the observers
// of the front document's selection, and the delivery of their messages.

#include "host/selection/ActiveSelections.h"

#include "host/commands/CommandProcessor.h"
#include "host/commands/UndoStep.h"
#include "host/database/DataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/selection/ISelectionData.h"
#include "host/selection/SelectionMessage.h"
#include "host/session/SessionObjects.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace hs {

// The session's active selections (host-internal), on the application.
class IActiveSelections : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IACTIVESELECTIONS;

  virtual IPMUnknown* SelectionOf(IDataBase* db) = 0;
  virtual void Changed(IDataBase* db) = 0;
  virtual void CheckFront() = 0;
  virtual void Delivered(const UndoStep& step) = 0;
};

namespace {

constexpr ProtocolID kActiveSelectionProtocol{IID_ISELECTIONMANAGER.Get()};
constexpr uint32 kItemSuiteIID = 0xC1A38;
constexpr uint32 kTextSuiteIID = 0xC1A33;

// The attached observers. They detach before they go, so the list outlives any session without
// holding on to a dead one (an observer on the application goes while the application does).
std::vector<IObserver*>& SelectionObservers() {
  static std::vector<IObserver*> observers;
  return observers;
}

bool IsAttached(const IObserver* observer) {
  const std::vector<IObserver*>& observers = SelectionObservers();
  return std::find(observers.begin(), observers.end(), observer) != observers.end();
}

ISelectionData* SelectionDataOf(IPMUnknown* selection) {
  if (!selection) return nullptr;
  InterfacePtr<ISelectionData> data(selection, IID_ISELECTIONDATA);
  return data.get();  // lives with the abstract selection
}

bool IsLiveUID(IDataBase* db, UID uid) { return uid != kInvalidUID && db->IsValidUID(uid); }

// The state without what the database no longer holds: deleted items leave a layout selection, a
// deleted story ends a text selection, a range past the story's end is cut to it.
SelectionState PrunedSelection(IDataBase* db, const SelectionState& state) {
  SelectionState pruned = state;
  if (state.kind == SelectionState::Kind::kLayout) {
    std::erase_if(pruned.items, [db](UID uid) { return !IsLiveUID(db, uid); });
    if (pruned.items.empty()) pruned = SelectionState();
  }
  if (state.kind == SelectionState::Kind::kText && !IsLiveUID(db, state.story)) pruned = SelectionState();
  return pruned;
}

class ActiveSelections final : public CPMUnknown<IActiveSelections> {
public:
  explicit ActiveSelections(IPMUnknown* boss) : CPMUnknown(boss) {}

  ~ActiveSelections() override {
    // The selections' concrete selections point back at their owners; they all go together here.
    selections_.clear();
  }

  IPMUnknown* SelectionOf(IDataBase* db) override {
    DocumentManager* documents = DocumentManager::Running();
    if (!db || !documents || !documents->IsOpen(db)) return nullptr;
    Prune();
    auto found = selections_.find(db);
    if (found != selections_.end()) return found->second.get();
    InterfacePtr<IPMUnknown> selection(CreateObject(kAbstractSelectionBoss, IID_IBOSS));
    if (!selection) return nullptr;
    if (ISelectionData* data = SelectionDataOf(selection.get())) data->Init(db);
    IPMUnknown* result = selection.get();
    selections_.emplace(db, std::move(selection));
    return result;
  }

  void Changed(IDataBase* db) override {
    if (db != Front().GetDataBase()) return;
    pendingChange_ = true;
    if (!Recording()) Flush({});
  }

  void CheckFront() override {
    if (Recording()) return;
    NoteFront();
    Flush({});
  }

  void Delivered(const UndoStep& step) override {
    Prune();
    std::set<uint32> affected;
    for (auto& [db, selection] : selections_) {
      ISelectionData* data = SelectionDataOf(selection.get());
      if (!data) continue;
      const SelectionState before = data->Get();
      const SelectionState after = PrunedSelection(db, before);
      if (db == Front().GetDataBase()) affected = Affected(step, db, after);
      if (!(after == before)) data->Set(after);  // reports the change through Changed
    }
    NoteFront();
    Flush(affected);
  }

private:
  static bool Recording() {
    CommandProcessor* commands = CommandProcessor::Running();
    return commands && commands->IsRecording();
  }
  static UIDRef Front() {
    DocumentManager* documents = DocumentManager::Running();
    return documents ? documents->GetFront() : UIDRef();
  }

  // The suites a step affected through the selection it left: a change of the selected story
  // affects the text suite, a change of a selected item the item suite.
  static std::set<uint32> Affected(const UndoStep& step, IDataBase* db, const SelectionState& state) {
    std::set<uint32> affected;
    for (const UndoStep::Change& change : step.changes) {
      if (static_cast<IDataBase*>(change.db) != db) continue;
      if (state.kind == SelectionState::Kind::kText && change.uid == state.story) affected.insert(kTextSuiteIID);
      if (state.kind == SelectionState::Kind::kLayout &&
          std::find(state.items.begin(), state.items.end(), change.uid) != state.items.end())
        affected.insert(kItemSuiteIID);
    }
    return affected;
  }

  // Drops the selections of documents that closed.
  void Prune() {
    DocumentManager* documents = DocumentManager::Running();
    std::erase_if(selections_,
                  [documents](const auto& entry) { return !documents || !documents->IsOpen(entry.first); });
  }

  void NoteFront() {
    const UIDRef front = Front();
    if (front == lastFront_) return;
    lastFront_ = front;
    pendingChange_ = true;
  }

  void Flush(const std::set<uint32>& affected) {
    if (pendingChange_) {
      pendingChange_ = false;
      Tell(SelectionMessage::Type::kSelectionChanged, {});
    }
    if (!affected.empty()) Tell(SelectionMessage::Type::kAttributeChanged, affected);
  }

  void Tell(SelectionMessage::Type type, const std::set<uint32>& affected) {
    const bool changed = type == SelectionMessage::Type::kSelectionChanged;
    std::string text = changed ? "changed" : "attribute changed";
    for (uint32 iid : affected) text += " " + ToHex(PMIID(iid));
    if (changed && Front().IsNull()) text += ", no front document";
    Journal::Write("selection", text);
    SelectionMessage message(type, affected);
    const ClassID what = changed ? kSelectionChangedMessage : kSelectionAttributeChangedMessage;
    const std::vector<IObserver*> observers = SelectionObservers();
    for (IObserver* observer : observers) {
      // An observer detached by an earlier one in this round is not told.
      if (!IsAttached(observer) || !observer->IsEnabled()) continue;
      CallPlugIn("ActiveSelectionObserver::Update", [&] { observer->Update(what, nullptr, kActiveSelectionProtocol, &message); });
    }
  }

  std::map<IDataBase*, InterfacePtr<IPMUnknown>> selections_;
  UIDRef lastFront_;
  bool pendingChange_ = false;
};

IActiveSelections* ActiveSelectionsHub() {
  SessionObjects* session = SessionObjects::Running();
  IPMUnknown* application = session ? session->GetApplicationBoss() : nullptr;
  if (!application) return nullptr;
  InterfacePtr<IActiveSelections> hub(application, IID_IACTIVESELECTIONS);
  return hub.get();  // lives with the application
}

}  // namespace

HS_REGISTER_IMPLEMENTATION(ActiveSelections, kActiveSelectionsImpl);

namespace selection {

IPMUnknown* SelectionOf(IDataBase* db) {
  IActiveSelections* hub = ActiveSelectionsHub();
  return hub ? hub->SelectionOf(db) : nullptr;
}

IPMUnknown* ActiveSelection() {
  DocumentManager* documents = DocumentManager::Running();
  return documents ? SelectionOf(documents->GetFront().GetDataBase()) : nullptr;
}

SelectionState GetState(IDataBase* db) {
  ISelectionData* data = SelectionDataOf(SelectionOf(db));
  return data ? PrunedSelection(db, data->Get()) : SelectionState();
}

void SetState(IDataBase* db, const SelectionState& state) {
  if (ISelectionData* data = SelectionDataOf(SelectionOf(db))) data->Set(state);
}

void AttachObserver(IObserver* observer) {
  if (observer && !IsAttached(observer)) SelectionObservers().push_back(observer);
}

void DetachObserver(IObserver* observer) { std::erase(SelectionObservers(), observer); }

void SelectionChanged(IDataBase* db) {
  if (IActiveSelections* hub = ActiveSelectionsHub()) hub->Changed(db);
}

void FrontDocumentMayHaveChanged() {
  if (IActiveSelections* hub = ActiveSelectionsHub()) hub->CheckFront();
}

void StepDelivered(const UndoStep& step) {
  if (IActiveSelections* hub = ActiveSelectionsHub()) hub->Delivered(step);
}

}  // namespace selection
}  // namespace hs
