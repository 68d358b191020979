#pragma once
// The host's command processing, global error, lazy notifications and undo history.

#include "host/base/HostIDs.h"
#include "host/base/PMString.h"
#include "host/database/ChangeRecorder.h"
#include "host/objects/InterfacePtr.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace hs {

class Faults;
class ServiceRegistry;
class SessionObjects;
class ICommand;
class ICommandSequence;
class IDataBase;
class LazyNotificationData;
class Subject;
struct UndoStep;

// Hears which objects the steps change, for the views that show them: each object of a database
// before its first change in a step (a created one after its creation, a deleted one before its
// deletion; the same object may be named more than once), then the end of the round: an outermost
// command or sequence ended (done or rolled back), or a step was undone or redone (its objects named
// before). Main thread only; it must not change any database.
class ChangeWatcher {
public:
  enum class Change { kChanged, kCreated, kDeleted };
  virtual ~ChangeWatcher() = default;
  virtual void WillChange(IDataBase& db, UID uid, Change change) = 0;
  virtual void RoundEnded() = 0;
};

// Processing a command, in order:
//  1. a pending global error: the command does not run (journaled) and the code is returned;
//  2. an interceptor may take the command over;
//  3. the command's target is set up and 0x1012 is broadcast on its subject with state 0;
//  4. Do, then DoNotify (skipped once an error is set); a command class faulted by the tests fails
//     here; an exception out of plug-in code sets error 1;
//  5. 0x1012 with state 2;
//  6. with a non-zero global error: the command's changes are rolled back and the code returned;
//  7. for the outermost command (or sequence): the step joins its database's undo history and its
//     lazy broadcasts are delivered; an error set during that delivery is returned and stays
//     pending, the step is kept. A step that changed nothing and has no replays (an export, a
//     search that found nothing) joins its document's history, which goes with the document, but
//     no other: there is nothing to undo, and a long-running host would otherwise keep every such
//     step in the session's history for good.
// Rolling back and undoing restore the state recorded at each implementation's first PreDirty of
// the step (or take back, newest first, the edits it recorded itself before that), and objects
// created or deleted in it. Undo and redo deliver the step's lazy broadcasts
// again (the copy hook's flag is true on undo) and then run the step's replays.
class CommandProcessor final : public ChangeRecorder {
public:
  // The running host's command processor, or null while no host runs; the host sets it for its lifetime.
  static CommandProcessor* Running();
  static void SetRunning(CommandProcessor* running);

  CommandProcessor(ServiceRegistry& services, Faults& faults, SessionObjects& session);
  ~CommandProcessor() override;
  CommandProcessor(const CommandProcessor&) = delete;
  CommandProcessor& operator=(const CommandProcessor&) = delete;

  ICommand* CreateCommand(ClassID commandClass);
  ErrorCode Process(ICommand* command, bool undoable);
  ErrorCode Schedule(ICommand* command);
  ICommandSequence* BeginSequence();
  ErrorCode EndSequence(ICommandSequence* sequence);
  // Runs the commands scheduled before this call, in order.
  void RunScheduledCommands();
  std::size_t GetScheduledCount() const { return scheduled_.size(); }

  ErrorCode GetError() const { return error_; }
  const PMString& GetErrorMessage() const { return errorMessage_; }
  void SetError(ErrorCode code, const PMString* message);
  // Shows a pending error as an alert (its message, else the error-string services' text for the
  // code, else "Error <code>") and clears it.
  void ShowPendingError();

  // A lazy broadcast of the subject: kept with the open step, or delivered at once outside commands.
  // Without repeatOnUndo it is delivered after the step only (items-added), not after its undo and
  // redo.
  void QueueLazy(Subject* subject, ClassID change, ProtocolID protocol, LazyNotificationData* data,
                 bool repeatOnUndo = true);
  // Adds a replay to the open step (no step: nothing). Undo runs a step's replays newest first, redo
  // oldest first.
  void AddReplay(std::function<void(bool undo)> replay);
  // Tags the open step (no step: nothing) as part of a run that one undo takes back (typing): when
  // it is committed and the newest step of its database's history carries the tag `joins` (not
  // empty) and nothing was undone since, it joins that step (its changes, broadcasts and replays
  // after that step's, journaled "undo": "joined"); either way the newest step then carries `tag`.
  void TagStep(std::string tag, std::string joins);
  // The newest step of the database's history joins no later step (a plug-in counted the steps, or
  // closed them).
  void CloseRun(const IDataBase* db);
  // Has the open step tell the subject's regular observers Change(change, protocol) again on its
  // undo and redo, before its lazy broadcasts (no step: nothing; once per subject, change and
  // protocol).
  void RepeatUpdateOnUndo(const UIDRef& subject, ClassID change, ProtocolID protocol);
  bool IsRecording() const { return step_ != nullptr; }
  // The watcher of what steps change (null: none); not owned.
  void SetChangeWatcher(ChangeWatcher* watcher) { watcher_ = watcher; }
  // Told of every step once its notifications are delivered (the active selections follow it); null:
  // nobody.
  using StepListener = void (*)(const UndoStep& step);
  void SetStepListener(StepListener listener) { stepListener_ = listener; }

  int32 GetUndoStepCount(const IDataBase* db) const;
  int32 GetRedoStepCount(const IDataBase* db) const;
  // The undo and redo steps of every database's history together.
  std::size_t GetHistoryStepCount() const;
  bool Undo(IDataBase* db);
  bool Redo(IDataBase* db);
  // Drops every step of the database (it is closing) and every change on it in other steps.
  void ForgetDataBase(const IDataBase* db);
  // Drops everything: histories, scheduled commands, the pending error.
  void Clear();

  // ChangeRecorder
  void WillChange(DataBase& db, UID uid, ImplementationID impl, bool snapshotFunction) override;
  void WillEdit(DataBase& db, UID uid, ImplementationID impl, const RecordedEditMaker& edit) override;
  void DidCreate(DataBase& db, UID uid) override;
  void WillDelete(DataBase& db, UID uid) override;

private:
  struct Mark {
    std::size_t changes;
    std::size_t broadcasts;
  };
  struct History {
    std::vector<std::shared_ptr<UndoStep>> undo;
    std::vector<std::shared_ptr<UndoStep>> redo;
  };

  Mark MarkNow() const;
  void RollBack(const Mark& mark);
  void OpenStep(bool undoable, const PMString& name, IDataBase* fallbackDb);
  ErrorCode CommitStep();
  void Deliver(UndoStep& step, bool undoRound, bool firstRound);
  void Revert(UndoStep& step, bool keepRedo);
  // Undoes (or redoes) the newest step of the database's history.
  bool MoveStep(IDataBase* db, bool undo);
  void Reapply(UndoStep& step);
  bool Intercepted(const char* operation, const std::function<int32(class ICommandInterceptor*)>& ask);

  ServiceRegistry& services_;
  Faults& faults_;
  SessionObjects& session_;
  ErrorCode error_ = kSuccess;
  PMString errorMessage_;
  int32 depth_ = 0;
  bool capturing_ = false;
  std::shared_ptr<UndoStep> step_;
  std::vector<Mark> sequenceMarks_;
  std::deque<InterfacePtr<ICommand>> scheduled_;
  std::map<const IDataBase*, History> histories_;
  ChangeWatcher* watcher_ = nullptr;
  StepListener stepListener_ = nullptr;
};

}  // namespace hs
