/*
 * Runs commands and collects the changes they make into undo steps, kept per database. At depth
 * zero Process and BeginSequence open one step; the recorder callbacks and QueueLazy add to it,
 * and nested commands share it, each with a mark to roll back to. When the outermost command or
 * sequence ends, CommitStep files the step and Deliver sends its broadcasts, unless an error is
 * pending, in which case the changes are taken back and the step is dropped. MoveStep later
 * carries steps between the undo and redo stacks. The pending error is shared by all commands, and
 * BeginSequence and EndSequence must be paired.
 */
#include "host/commands/CommandProcessor.h"

#include "host/commands/CommandSequence.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandInterceptor.h"
#include "host/commands/UndoStep.h"
#include "host/database/DataBase.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/notify/LazyNotificationData.h"
#include "host/notify/Subject.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/Faults.h"
#include "host/services/ServiceRegistry.h"
#include "host/session/SessionObjects.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"
#include "host/services/IErrorStringService.h"
#include "host/services/ServiceRegistry.h"

#include <algorithm>
#include <cassert>

namespace hs {

namespace {

std::string Quoted(const PMString& text) { return "\"" + text.GetUTF8String() + "\""; }

// Formats the item list for the journal: UIDs 5 and 7 give "[5, 7]", and a missing or empty list
// gives "[]".
std::string ItemsOf(ICommand* command) {
  const UIDList* items = command->GetItemList();
  std::string out = "[";
  if (items) {
    for (int32 i = 0; i < items->Length(); ++i) out += (i ? ", " : "") + std::to_string(items->At(i));
  }
  return out + "]";
}

// Prefers the name already set on the command. Otherwise it asks CreateName, whose string belongs
// to this function and is deleted here, and stores the copy on the command so that a later GetName
// finds it. If CreateName yields null, the name stays empty.
PMString NameOf(ICommand* command) {
  PMString name = command->GetName();
  if (!name.IsEmpty()) return name;
  PMString* created = nullptr;
  CallPlugIn("ICommand::CreateName", [&] { created = command->CreateName(); });
  if (!created) return name;
  name = *created;
  delete created;
  command->SetName(name);
  return name;
}

}  // namespace

CommandProcessor::CommandProcessor(ServiceRegistry& services, Faults& faults, SessionObjects& session)
    : services_(services), faults_(faults), session_(session) {}

CommandProcessor::~CommandProcessor() = default;

ICommand* CommandProcessor::CreateCommand(ClassID commandClass) {
  MainThread::Check("CmdUtils::CreateCommand");
  IPMUnknown* command = CreateObject(commandClass, IID_ICOMMAND);
  // A failed creation is journaled and comes back as null; Process and Schedule answer a null
  // command with kFailure.
  if (!command) Journal::Write("command", "cannot create " + ToHex(commandClass));
  return static_cast<ICommand*>(command);
}

// Asks the interceptors in provider order and stops at the first that takes the operation over;
// those after it are not asked.
bool CommandProcessor::Intercepted(const char* operation, const std::function<int32(ICommandInterceptor*)>& ask) {
  for (IPMUnknown* provider : services_.FindProviders(kCommandInterceptorService)) {
    InterfacePtr<ICommandInterceptor> interceptor(provider, IID_ICOMMANDINTERCEPTOR);
    if (!interceptor) continue;
    // Starting from kNotIntercepted means that a plug-in call which fails before it answers counts
    // as a refusal to intercept, and the next provider is asked.
    int32 answer = ICommandInterceptor::kNotIntercepted;
    CallPlugIn("ICommandInterceptor", [&] { answer = ask(interceptor); });
    if (answer != ICommandInterceptor::kNotIntercepted) {
      Journal::Write("command", std::string(operation) + " intercepted by " + ToHex(GetClass(provider)));
      return true;
    }
  }
  return false;
}

ErrorCode CommandProcessor::Process(ICommand* command, bool undoable) {
  MainThread::Check("CmdUtils::ProcessCommand");
  if (!command) return kFailure;
  // Holds a reference until the method returns, because plug-in code runs in between and the
  // command is still used after it.
  InterfacePtr<ICommand> hold(command, IID_ICOMMAND);
  const ClassID commandClass = GetClass(command);
  const std::string label = ToHex(commandClass);
  // A failed command in a sequence thereby stops the ones after it until the error is cleared.
  if (error_ != kSuccess) {
    Journal::Write("command", "skipped " + label + ", error " + std::to_string(error_) + " pending");
    return error_;
  }
  // Must come before the step is opened and the depth raised: a command that is taken over returns
  // here with nothing to unwind. The undoable flag chooses which hook is asked.
  if (Intercepted(("process " + label).c_str(), [&](ICommandInterceptor* i) {
        return undoable ? i->InterceptProcessCommand(command) : i->InterceptExecuteImmediate(command);
      }))
    return kSuccess;

  // Read before the depth is raised below. It decides whether this call opens the step and later
  // commits or drops it.
  const bool outermost = depth_ == 0;
  const PMString name = NameOf(command);
  CallPlugIn("ICommand::SetUpTarget", [&] { command->SetUpTarget(); });
  // Read only after SetUpTarget, which may choose the target. Its database becomes the fallback of
  // a newly opened step, and its subject gets both state broadcasts.
  const UIDRef target = command->GetTarget();
  if (outermost) OpenStep(undoable, name, target.GetDataBase());
  // Taken once the step is open: zero for an outermost command, the counts so far for a nested
  // one. A nested failure takes back only its own changes here, but the error stays pending, so
  // the enclosing command rolls back too unless somebody resets it.
  const Mark mark = MarkNow();
  ++depth_;
  Journal::Write("command", "begin " + label + " " + Quoted(name) + " items " + ItemsOf(command) + " depth " +
                                std::to_string(depth_));

  InterfacePtr<ISubject> subject(target, IID_ISUBJECT);
  command->SetCommandState(ICommand::kNotDone);
  Journal::Write("command", label + " state 0");
  if (subject) subject->Change(commandClass, IID_ICOMMANDMGR, command);
  if (error_ == kSuccess && faults_.IsCommandFailed(commandClass)) {
    Journal::Write("command", "faulted " + label);
    SetError(kFailure, nullptr);
  }
  // The error is tested again after the call so that a code set by Do itself is kept; kFailure is
  // used only when the call failed without setting one.
  if (error_ == kSuccess && !CallPlugIn("ICommand::Do", [&] { command->Do(); }) && error_ == kSuccess)
    SetError(kFailure, nullptr);
  if (error_ == kSuccess && !CallPlugIn("ICommand::DoNotify", [&] { command->DoNotify(); }) && error_ == kSuccess)
    SetError(kFailure, nullptr);
  // Reached after a failure too, so that observers which saw state 0 also see state 2.
  command->SetCommandState(ICommand::kDone);
  Journal::Write("command", label + " state 2");
  if (subject) subject->Change(commandClass, IID_ICOMMANDMGR, command);
  --depth_;
  for (IPMUnknown* provider : services_.FindProviders(kCommandInterceptorService)) {
    InterfacePtr<ICommandInterceptor> interceptor(provider, IID_ICOMMANDINTERCEPTOR);
    if (interceptor) CallPlugIn("ICommandInterceptor::CommandProcessed", [&] { interceptor->CommandProcessed(command); });
  }

  // Tested after the observers and interceptors were told, so an error set by one of them rolls
  // the command back as well.
  if (error_ != kSuccess) {
    RollBack(mark);
    Journal::Write("command", "end " + label + " result " + std::to_string(error_) + ", rolled back");
    if (outermost) {
      // Only the outermost call drops the step; a nested one leaves it to the command or sequence
      // that opened it.
      step_.reset();
      if (watcher_) watcher_->RoundEnded();
    }
    return error_;
  }
  Journal::Write("command", "end " + label + " result 0");
  if (!outermost) return kSuccess;
  const ErrorCode result = CommitStep();
  // Comes after CommitStep, so the watcher hears the end of the round once the broadcasts are
  // delivered.
  if (watcher_) watcher_->RoundEnded();
  return result;
}

// Only queues the command and keeps a reference to it. A pending error does not prevent this; it
// is checked when Process runs the command. An interceptor that takes the command over keeps it
// out of the queue, and the caller still gets kSuccess.
ErrorCode CommandProcessor::Schedule(ICommand* command) {
  MainThread::Check("CmdUtils::ScheduleCommand");
  if (!command) return kFailure;
  const std::string label = ToHex(GetClass(command));
  if (Intercepted(("schedule " + label).c_str(), [&](ICommandInterceptor* i) { return i->InterceptScheduleCommand(command); }))
    return kSuccess;
  scheduled_.emplace_back(command, IID_ICOMMAND);
  Journal::Write("command", "scheduled " + label);
  for (IPMUnknown* provider : services_.FindProviders(kCommandInterceptorService)) {
    InterfacePtr<ICommandInterceptor> interceptor(provider, IID_ICOMMANDINTERCEPTOR);
    if (interceptor) CallPlugIn("ICommandInterceptor::CommandScheduled", [&] { interceptor->CommandScheduled(command); });
  }
  return kSuccess;
}

void CommandProcessor::RunScheduledCommands() {
  std::deque<InterfacePtr<ICommand>> batch;
  // Empties the queue before anything runs: a command scheduled by one of the batch lands in the
  // new queue and waits for the next call, so the loop cannot grow without end.
  batch.swap(scheduled_);
  for (InterfacePtr<ICommand>& command : batch) Process(command, true);
}

// Raises the depth without running a command, so that commands processed before the matching
// EndSequence count as nested and share one step. The returned object carries one reference, which
// EndSequence releases.
ICommandSequence* CommandProcessor::BeginSequence() {
  MainThread::Check("CmdUtils::BeginCommandSequence");
  // Neither name nor database is known yet; EndSequence supplies the name.
  if (depth_ == 0) OpenStep(true, PMString(), nullptr);
  sequenceMarks_.push_back(MarkNow());
  ++depth_;
  Journal::Write("sequence", "begin depth " + std::to_string(depth_));
  return new CommandSequence();
}

ErrorCode CommandProcessor::EndSequence(ICommandSequence* sequence) {
  MainThread::Check("CmdUtils::EndCommandSequence");
  // The name has to be copied out first, since the release on the next line may delete the
  // sequence.
  PMString name = sequence ? sequence->GetName() : PMString();
  if (sequence) sequence->Release();
  if (sequenceMarks_.empty()) {
    Journal::Write("sequence", "end without begin");
    return error_;
  }
  // Marks are a stack, so the innermost open sequence is the one that ends; the object passed in
  // contributes only its name.
  const Mark mark = sequenceMarks_.back();
  sequenceMarks_.pop_back();
  --depth_;
  const bool outermost = depth_ == 0;
  // Only the outermost sequence names the step. An empty name leaves the step's name as it was,
  // and names of nested sequences go to the journal only.
  if (outermost && step_ && !name.IsEmpty()) step_->name = name;
  if (error_ != kSuccess) {
    // Takes back everything recorded since the sequence began, including the work of commands in
    // it that succeeded.
    RollBack(mark);
    Journal::Write("sequence", "end " + Quoted(name) + " result " + std::to_string(error_) + ", rolled back");
    if (outermost) {
      step_.reset();
      if (watcher_) watcher_->RoundEnded();
    }
    return error_;
  }
  Journal::Write("sequence", "end " + Quoted(name) + " result 0");
  if (!outermost) return kSuccess;
  const ErrorCode result = CommitStep();
  if (watcher_) watcher_->RoundEnded();
  return result;
}

// The latest call wins, and its message replaces the old one even when none is given. A message
// passed with kSuccess is ignored.
void CommandProcessor::SetError(ErrorCode code, const PMString* message) {
  error_ = code;
  errorMessage_ = code != kSuccess && message ? *message : PMString();
  if (code == kSuccess) {
    Journal::Write("error", "reset");
  } else {
    Journal::Write("error", "set " + std::to_string(code) + " " + Quoted(errorMessage_));
  }
}

void CommandProcessor::ShowPendingError() {
  if (error_ == kSuccess) return;
  std::string text;
  if (!errorMessage_.IsEmpty()) text = errorMessage_.GetDisplayString().GetUTF8String();
  for (IPMUnknown* provider : services_.FindProviders(kErrorStringService)) {
    // The first text found wins, so a message set with the error keeps the services from being
    // asked at all. With code 7 and no text from anyone, the alert reads "Error 7".
    if (!text.empty()) break;
    InterfacePtr<IErrorStringService> service(provider, IID_IERRORSTRINGSERVICE);
    PMString found;
    if (service) CallPlugIn("IErrorStringService::GetErrorString", [&] { found = service->GetErrorString(error_); });
    if (!found.IsEmpty()) text = found.GetDisplayString().GetUTF8String();
  }
  if (text.empty()) text = "Error " + std::to_string(error_);
  Journal::Write("alert", "error " + std::to_string(error_) + " \"" + text + "\"");
  error_ = kSuccess;
  errorMessage_.Clear();
}

void CommandProcessor::QueueLazy(Subject* subject, ClassID change, ProtocolID protocol, LazyNotificationData* data,
                                 bool repeatOnUndo) {
  UndoStep::Broadcast broadcast;
  broadcast.repeatOnUndo = repeatOnUndo;
  broadcast.change = change;
  broadcast.protocol = protocol;
  broadcast.data = data;
  broadcast.subjectRef = GetUIDRef(subject);
  // A subject without a UIDRef could not be looked up again at delivery, so the broadcast holds a
  // reference to it. Other subjects are found by UID when needed and may be deleted in the
  // meantime.
  if (broadcast.subjectRef.IsNull()) {
    subject->AddRef();
    broadcast.heldSubject = subject;
  }
  if (step_) {
    step_->broadcasts.push_back(std::move(broadcast));
    return;
  }
  // With no step open, a temporary one carries this single broadcast through the same delivery
  // code. It is a first round and the step is then gone, so repeatOnUndo makes no difference.
  UndoStep immediate;
  immediate.broadcasts.push_back(std::move(broadcast));
  Deliver(immediate, false, true);
}

void CommandProcessor::AddReplay(std::function<void(bool undo)> replay) {
  if (step_) step_->replays.push_back(std::move(replay));
}

void CommandProcessor::TagStep(std::string tag, std::string joins) {
  if (!step_) return;
  step_->tag = std::move(tag);
  step_->joins = std::move(joins);
}

void CommandProcessor::CloseRun(const IDataBase* db) {
  auto it = histories_.find(db);
  // An empty tag ends the run because CommitStep joins only on a non-empty tag that matches.
  if (it != histories_.end() && !it->second.undo.empty()) it->second.undo.back()->tag.clear();
}

void CommandProcessor::RepeatUpdateOnUndo(const UIDRef& subject, ClassID change, ProtocolID protocol) {
  // A UIDRef is required because the subject is looked up afresh in each later round.
  if (!step_ || subject.IsNull()) return;
  for (const UndoStep::Update& update : step_->updates) {
    if (update.subjectRef == subject && update.change == change && update.protocol == protocol) return;
  }
  step_->updates.push_back({subject, change, protocol});
}

// Records how far the open step has got: with four changes and one broadcast the mark is {4, 1},
// and RollBack to it keeps just those.
CommandProcessor::Mark CommandProcessor::MarkNow() const {
  return step_ ? Mark{step_->changes.size(), step_->broadcasts.size()} : Mark{0, 0};
}

// Callers must be at depth zero with the previous step committed or dropped; nested work uses the
// step that is already open.
void CommandProcessor::OpenStep(bool undoable, const PMString& name, IDataBase* fallbackDb) {
  assert(!step_ && "one open step at a time");
  step_ = std::make_shared<UndoStep>();
  step_->undoable = undoable;
  step_->name = name;
  step_->fallbackDb = static_cast<DataBase*>(fallbackDb);
}

ErrorCode CommandProcessor::CommitStep() {
  // The step is detached before delivery, so that what observers do in response is not recorded
  // into it and a command they run can open a step of its own.
  std::shared_ptr<UndoStep> step = std::move(step_);
  step_.reset();
  const IDataBase* owner = step->OwnerDataBase();
  if (!owner) owner = session_.GetSessionDataBase();
  // Broadcasts alone do not count as something to undo. An undoable step with no changes and no
  // replays is therefore filed for a document, while for the session database it is only
  // delivered.
  const bool nothingToUndo = step->changes.empty() && step->replays.empty();
  if (step->undoable && (!nothingToUndo || (owner && owner->GetKind() == IDataBase::Kind::kDocument))) {
    History& history = histories_[owner];
    // Joining needs an empty redo stack and a matching tag on the newest step. If that step is
    // tagged "a" and this one joins "a", the undo count stays the same and one undo takes both
    // back.
    if (!step->joins.empty() && !nothingToUndo && history.redo.empty() && !history.undo.empty() &&
        history.undo.back()->tag == step->joins) {
      // Delivered as a step of its own, then kept with the run it continues.
      Deliver(*step, false, true);
      UndoStep& run = *history.undo.back();
      // Append comes after delivery because it moves the step's contents into the run; delivering
      // the run instead would repeat its earlier broadcasts.
      run.Append(std::move(*step));
      Journal::Write("undo", "joined " + Quoted(run.name));
      return error_;
    }
    // The redo steps were recorded against the state before this step, so they can no longer be
    // applied once it is filed.
    history.redo.clear();
    history.undo.push_back(step);
  }
  // The step is filed before it is delivered, so observers that ask for the undo count already see
  // it included.
  Deliver(*step, false, true);
  return error_;
}

// Sends a step's notifications in a fixed order: regular updates, lazy broadcasts, replays, then
// the step listener. The first round leaves out updates and replays, which exist for undo and
// redo. The database must already be in its new state.
void CommandProcessor::Deliver(UndoStep& step, bool undoRound, bool firstRound) {
  const char* round = firstRound ? "do" : undoRound ? "undo" : "redo";
  for (std::size_t i = 0; !firstRound && i < step.updates.size(); ++i) {
    const UndoStep::Update update = step.updates[i];
    // The subject may not exist on this side of the history: undoing the step that created it has
    // already destroyed it, so its update is skipped.
    if (!update.subjectRef.GetDataBase()->IsValidUID(update.subjectRef.GetUID())) continue;
    InterfacePtr<ISubject> subject(update.subjectRef, IID_ISUBJECT);
    if (subject) subject->Change(update.change, update.protocol, nullptr);
  }
  for (std::size_t i = 0; i < step.broadcasts.size(); ++i) {
    UndoStep::Broadcast& broadcast = step.broadcasts[i];
    if (!firstRound && !broadcast.repeatOnUndo) continue;
    InterfacePtr<ISubject> subject;
    if (broadcast.heldSubject) {
      subject = InterfacePtr<ISubject>(broadcast.heldSubject, IID_ISUBJECT);
    } else if (!broadcast.subjectRef.IsNull() && broadcast.subjectRef.GetDataBase()->IsValidUID(broadcast.subjectRef.GetUID())) {
      subject = InterfacePtr<ISubject>(broadcast.subjectRef, IID_ISUBJECT);
    }
    Journal::Write("lazy", std::string("round ") + round + " " + ToHex(broadcast.protocol) + " change " + ToHex(broadcast.change));
    // Observers get a copy made for this round, deleted right after delivery. The original stays
    // with the step, which may be delivered again on later undos and redos.
    LazyNotificationData* copy = nullptr;
    if (LazyNotificationData* data = broadcast.data)
      CallPlugIn("LazyNotificationData::CreateDeliveryCopy", [&] { copy = data->CreateDeliveryCopy(undoRound ? kTrue : kFalse); });
    if (subject) static_cast<Subject*>(subject.get())->DeliverLazy(broadcast.protocol, copy);
    if (copy) CallPlugIn("~LazyNotificationData", [copy] { delete copy; });
  }
  if (!firstRound && undoRound) {
    for (auto replay = step.replays.rbegin(); replay != step.replays.rend(); ++replay)
      CallPlugIn("undo replay", [&] { (*replay)(true); });
  } else if (!firstRound) {
    for (auto& replay : step.replays) CallPlugIn("undo replay", [&] { replay(false); });
  }
  if (stepListener_) stepListener_(step);
}

void CommandProcessor::RollBack(const Mark& mark) {
  if (!step_) return;
  // What the edits' records change while they are taken back is not recorded again.
  capturing_ = true;
  // Works from the newest change back, since later changes build on earlier ones. With a mark of 2
  // and five changes recorded, the fifth, fourth and third are taken back. TakeLast has to shrink
  // the list for the loop to end.
  while (step_->changes.size() > mark.changes) {
    UndoStep::Change change = step_->TakeLast();
    switch (change.kind) {
      case UndoStep::Change::Kind::kImplementation:
        change.db->RestoreImplementation(change.uid, change.impl, change.before, change.snapshotFunction);
        break;
      case UndoStep::Change::Kind::kEdit:
        change.edit->Undo(*change.db, change.uid);
        break;
      case UndoStep::Change::Kind::kCreated:
        change.db->DestroyObject(change.uid);
        break;
      case UndoStep::Change::Kind::kDeleted:
        change.db->RestoreObject(change.uid, change.object);
        break;
    }
  }
  capturing_ = false;
  // Broadcasts queued since the mark describe changes that no longer exist, so they are dropped
  // undelivered.
  step_->broadcasts.erase(step_->broadcasts.begin() + static_cast<std::ptrdiff_t>(mark.broadcasts), step_->broadcasts.end());
}

// Walks the changes newest first but leaves them in the step, unlike RollBack, because Reapply
// needs them for redo.
void CommandProcessor::Revert(UndoStep& step, bool keepRedo) {
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
    UndoStep::Change& change = *it;
    switch (change.kind) {
      case UndoStep::Change::Kind::kImplementation:
        // The step recorded only the state before the change. The state after it is captured here,
        // just before it is overwritten, and only if a redo is to be possible.
        if (keepRedo) change.after = change.db->CaptureImplementation(change.uid, change.impl, change.snapshotFunction);
        change.db->RestoreImplementation(change.uid, change.impl, change.before, change.snapshotFunction);
        break;
      case UndoStep::Change::Kind::kEdit:
        change.edit->Undo(*change.db, change.uid);
        break;
      case UndoStep::Change::Kind::kCreated:
        // Must precede DestroyObject: the captured object is what Reapply restores.
        if (keepRedo) change.object = change.db->CaptureObject(change.uid);
        change.db->DestroyObject(change.uid);
        break;
      case UndoStep::Change::Kind::kDeleted:
        change.db->RestoreObject(change.uid, change.object);
        break;
    }
    // Undoing also changes the database's content, so it is marked modified just as a redo marks
    // it.
    change.db->SetModified(kTrue);
  }
}

// The mirror of Revert: changes run oldest first, in the order they were made. It relies on the
// states and objects that Revert captured with keepRedo set.
void CommandProcessor::Reapply(UndoStep& step) {
  for (UndoStep::Change& change : step.changes) {
    switch (change.kind) {
      case UndoStep::Change::Kind::kImplementation:
        change.db->RestoreImplementation(change.uid, change.impl, change.after, change.snapshotFunction);
        break;
      case UndoStep::Change::Kind::kEdit:
        change.edit->Redo(*change.db, change.uid);
        break;
      case UndoStep::Change::Kind::kCreated:
        change.db->RestoreObject(change.uid, change.object);
        break;
      case UndoStep::Change::Kind::kDeleted:
        // Captured anew before each deletion, so the next undo brings back the object as it is
        // now.
        change.object = change.db->CaptureObject(change.uid);
        change.db->DestroyObject(change.uid);
        break;
    }
    change.db->SetModified(kTrue);
  }
}

// A database without a history counts as zero; find is used so that asking does not create an
// entry for it.
int32 CommandProcessor::GetUndoStepCount(const IDataBase* db) const {
  auto it = histories_.find(db);
  return it == histories_.end() ? 0 : static_cast<int32>(it->second.undo.size());
}

int32 CommandProcessor::GetRedoStepCount(const IDataBase* db) const {
  auto it = histories_.find(db);
  return it == histories_.end() ? 0 : static_cast<int32>(it->second.redo.size());
}

std::size_t CommandProcessor::GetHistoryStepCount() const {
  std::size_t steps = 0;
  for (const auto& [db, history] : histories_) steps += history.undo.size() + history.redo.size();
  return steps;
}

bool CommandProcessor::Undo(IDataBase* db) { return MoveStep(db, true); }

bool CommandProcessor::Redo(IDataBase* db) { return MoveStep(db, false); }

// Moves the newest step from one stack to the other and applies it on the way. False means that
// nothing moved: a command or sequence is running, there is no step, or an interceptor took over.
bool CommandProcessor::MoveStep(IDataBase* db, bool undo) {
  MainThread::Check(undo ? "undo" : "redo");
  auto it = histories_.find(db);
  // Refused while a command or sequence runs, because its unfinished changes lie on top of the
  // newest step in the history.
  if (depth_ != 0 || it == histories_.end()) return false;
  auto& from = undo ? it->second.undo : it->second.redo;
  auto& to = undo ? it->second.redo : it->second.undo;
  if (from.empty()) return false;
  if (Intercepted(undo ? "undo" : "redo",
                  [&](ICommandInterceptor* i) { return undo ? i->InterceptUndo(db) : i->InterceptRedo(db); }))
    return false;
  // This pointer keeps the step alive while it is on neither stack.
  std::shared_ptr<UndoStep> step = from.back();
  from.pop_back();
  // An undone or redone run is over: what is typed next is a step of its own.
  step->tag.clear();
  if (!from.empty()) from.back()->tag.clear();
  if (!to.empty()) to.back()->tag.clear();
  if (watcher_) {
    for (const UndoStep::Change& change : step->changes) {
      // Undone, a creation is a deletion and a deletion a creation; redone, each is itself again.
      ChangeWatcher::Change kind = ChangeWatcher::Change::kChanged;
      if (change.kind == UndoStep::Change::Kind::kCreated) kind = undo ? ChangeWatcher::Change::kDeleted : ChangeWatcher::Change::kCreated;
      if (change.kind == UndoStep::Change::Kind::kDeleted) kind = undo ? ChangeWatcher::Change::kCreated : ChangeWatcher::Change::kDeleted;
      watcher_->WillChange(*change.db, change.uid, kind);
    }
  }
  if (undo) {
    Revert(*step, true);
  } else {
    Reapply(*step);
  }
  // Filed before delivery so that observers see the new counts: three undo steps and no redo step
  // become two and one after an undo.
  to.push_back(step);
  Journal::Write("undo", std::string(undo ? "undo " : "redo ") + Quoted(step->name) + " in " +
                             IDataBase::KindName(db->GetKind()));
  Deliver(*step, undo, false);
  if (watcher_) watcher_->RoundEnded();
  return true;
}

// Other histories need purging too, as a step filed under one database may hold changes and
// broadcasts for another. Left in place, they would make a later undo use a pointer to the closed
// database.
void CommandProcessor::ForgetDataBase(const IDataBase* db) {
  histories_.erase(db);
  const auto purge = [db](UndoStep& step) {
    step.Forget(static_cast<const DataBase*>(db));
    std::erase_if(step.broadcasts, [db](const UndoStep::Broadcast& b) { return b.subjectRef.GetDataBase() == db; });
    if (step.fallbackDb == db) step.fallbackDb = nullptr;
  };
  for (auto& [owner, history] : histories_) {
    for (auto& step : history.undo) purge(*step);
    for (auto& step : history.redo) purge(*step);
  }
  if (step_) purge(*step_);
}

// Takes nothing back: changes of an open step stay in their databases and only the record of them
// goes. Depth and marks are reset together so that the next command opens a fresh step. The
// watcher and step listener stay set.
void CommandProcessor::Clear() {
  histories_.clear();
  scheduled_.clear();
  step_.reset();
  sequenceMarks_.clear();
  depth_ = 0;
  error_ = kSuccess;
  errorMessage_.Clear();
}

// Must be called before the implementation changes. Only its first change in a step is captured:
// if a value goes from 1 to 2 to 3, the step keeps 1, and one undo returns to it.
void CommandProcessor::WillChange(DataBase& db, UID uid, ImplementationID impl, bool snapshotFunction) {
  if (!step_ || capturing_ || step_->Touched(&db, uid, impl)) return;
  if (watcher_) watcher_->WillChange(db, uid, ChangeWatcher::Change::kChanged);
  // Set during the capture so that a change reported by the capturing itself is ignored rather
  // than recorded.
  capturing_ = true;
  UndoStep::Change change{UndoStep::Change::Kind::kImplementation, &db, uid, impl, snapshotFunction, {}, {}, {}, {}};
  change.before = db.CaptureImplementation(uid, impl, snapshotFunction);
  capturing_ = false;
  step_->Add(std::move(change));
}

// Records a single edit in place of the whole state, which is cheaper for large implementations.
// The maker is called only when a record is needed, so callers may pass one that does real work.
void CommandProcessor::WillEdit(DataBase& db, UID uid, ImplementationID impl, const RecordedEditMaker& edit) {
  if (!step_ || capturing_ || step_->Touched(&db, uid, impl)) return;
  if (watcher_) watcher_->WillChange(db, uid, ChangeWatcher::Change::kChanged);
  UndoStep::Change change{UndoStep::Change::Kind::kEdit, &db, uid, impl, false, {}, {}, {}, {}};
  change.edit = edit();
  if (!change.edit) {
    // No record to be had: the whole state is kept instead.
    WillChange(db, uid, impl, false);
    return;
  }
  step_->Add(std::move(change));
}

// Called once the object exists. Its UID is enough, because undoing a creation destroys the
// object; the content is captured at that moment, for redo.
void CommandProcessor::DidCreate(DataBase& db, UID uid) {
  if (!step_) return;
  if (watcher_) watcher_->WillChange(db, uid, ChangeWatcher::Change::kCreated);
  step_->Add({UndoStep::Change::Kind::kCreated, &db, uid, kInvalidImpl, false, {}, {}, {}, {}});
}

// Has to run while the object still exists, since the capture made here is the only source for
// restoring it.
void CommandProcessor::WillDelete(DataBase& db, UID uid) {
  if (!step_) return;
  if (watcher_) watcher_->WillChange(db, uid, ChangeWatcher::Change::kDeleted);
  capturing_ = true;
  UndoStep::Change change{UndoStep::Change::Kind::kDeleted, &db, uid, kInvalidImpl, false, {}, {}, db.CaptureObject(uid), {}};
  capturing_ = false;
  step_->Add(std::move(change));
}

namespace {
// Not owned: whoever sets it must set it back to null before the processor is destroyed.
CommandProcessor* gRunningCommandProcessor = nullptr;
}  // namespace

CommandProcessor* CommandProcessor::Running() { return gRunningCommandProcessor; }

void CommandProcessor::SetRunning(CommandProcessor* running) { gRunningCommandProcessor = running; }

}  // namespace hs
