// The command history (0x101A) on the session's command processor.

#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/DataBase.h"
#include "host/database/DataBaseHost.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"

#include <algorithm>

namespace hs {

namespace {

// Keeps no history of its own: counting and moving steps go to the running CommandProcessor.
class CommandHistory final : public CPMUnknown<ICommandHistory> {
public:
  explicit CommandHistory(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Compares db by address with the open databases and never dereferences it, so a pointer to a
  // closed database gives kFalse, as null does.
  bool16 HasHistory(IDataBase* db) const override {
    const auto& dbs = DataBaseHost::Running()->GetDataBases();
    bool open = std::any_of(dbs.begin(), dbs.end(), [db](const DataBase* d) { return d == db; });
    return db && open ? kTrue : kFalse;
  }
  // A plug-in that counts the steps counts the next one apart: the newest joins nothing more.
  int32 GetUndoStepCount(IDataBase* db) const override {
    Commands().CloseRun(db);
    return Commands().GetUndoStepCount(db);
  }
  int32 GetRedoStepCount(IDataBase* db) const override { return Commands().GetRedoStepCount(db); }
  // Asks the processor directly, because this class's GetUndoStepCount also closes the run; a mere
  // check must not split typing into separate steps.
  bool16 CanUndo(IDataBase* db) const override { return Commands().GetUndoStepCount(db) > 0 ? kTrue : kFalse; }
  bool16 CanRedo(IDataBase* db) const override { return GetRedoStepCount(db) > 0 ? kTrue : kFalse; }

  // Stops at the first undo that fails: with n = 3 and two steps in the history, the third call
  // returns false and ends the loop. A null database or n <= 0 undoes nothing.
  void UndoSteps(int32 n, const UIDRef& dbRef) override {
    IDataBase* db = dbRef.GetDataBase();
    Journal::Write("undo", "undo " + std::to_string(n) + " steps");
    for (int32 i = 0; i < n && db && Commands().Undo(db); ++i) {
    }
  }
  void CloseSteps(IDataBase* db) override {
    Commands().CloseRun(db);
    Journal::Write("undo", "close steps");
  }
  bool16 Undo(IDataBase* db) override { return Commands().Undo(db) ? kTrue : kFalse; }
  bool16 Redo(IDataBase* db) override { return Commands().Redo(db) ? kTrue : kFalse; }

private:
  // Dereferences the result unchecked, so the history needs a running processor.
  static CommandProcessor& Commands() { return *CommandProcessor::Running(); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CommandHistory, kCommandHistoryImpl);

}  // namespace hs
