#pragma once
// The host's fault-injection switches for tests.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace hs {

class IDataBase;

// Makes host facilities fail on purpose, so that tests reach the failure paths of the plug-ins.
// Every switch is off in a fresh host. Facilities of later tiers add their own switches here.
class Faults {
public:
  // The running host's faults the tests inject, or null while no host runs; the host sets it for its lifetime.
  static Faults* Running();
  static void SetRunning(Faults* running);

  // CreateObject and CreateCommand of the class answer null.
  void FailCreateObject(ClassID boss) { failedCreates_.insert(boss); }
  bool IsCreateFailed(ClassID boss) const { return failedCreates_.count(boss) != 0; }

  // Processing a command of the class fails (result 1) without running it.
  void FailCommandClass(ClassID command) { failedCommands_.insert(command); }
  bool IsCommandFailed(ClassID command) const { return failedCommands_.count(command) != 0; }

  // Bosses of the class answer null for the IID, as if they lacked the interface.
  void HideInterface(ClassID boss, PMIID iid) { hidden_.insert({boss, iid}); }
  bool IsHidden(ClassID boss, PMIID iid) const { return hidden_.count({boss, iid}) != 0; }

  // The plug-in list answers no file for any plug-in.
  void SetPlugInPathsUnknown(bool unknown) { pathsUnknown_ = unknown; }
  bool ArePlugInPathsUnknown() const { return pathsUnknown_; }

  // Opening a document fails before its file is read (error and global error, no signal).
  void FailOpen(bool fail) { openFails_ = fail; }
  bool IsOpenFailed() const { return openFails_; }

  // The save-as command fails before anything is written.
  void FailSaveAs(bool fail) { saveAsFails_ = fail; }
  bool IsSaveAsFailed() const { return saveAsFails_; }

  // Relinking a link fails (error 1, nothing changed).
  void FailRelink(bool fail) { relinkFails_ = fail; }
  bool IsRelinkFailed() const { return relinkFails_; }

  // The session clipboard answers busy to its state query.
  void KeepClipboardBusy(bool busy) { clipboardBusy_ = busy; }
  bool IsClipboardBusy() const { return clipboardBusy_; }

  // The background-task query answers that a task uses the document for the next `polls` queries.
  void KeepDocumentBusy(const IDataBase* db, int32 polls) { busyPolls_[db] = polls; }
  // One poll: true (and one poll fewer) while the document is kept busy.
  bool PollDocumentBusy(const IDataBase* db) {
    auto it = busyPolls_.find(db);
    if (it == busyPolls_.end() || it->second <= 0) return false;
    --it->second;
    return true;
  }
  bool IsDocumentBusy(const IDataBase* db) const {
    auto it = busyPolls_.find(db);
    return it != busyPolls_.end() && it->second > 0;
  }
  void ForgetDocument(const IDataBase* db) { busyPolls_.erase(db); }

  // Marks the composed line of the story (by its index among the story's lines) flagged: its
  // 0xB308 answers true and non-zero marks. The mark stays with the index through recomposition.
  void FlagLine(const IDataBase* db, UID story, int32 line) { flaggedLines_.insert({db, story, line}); }
  bool IsFlaggedLine(const IDataBase* db, UID story, int32 line) const {
    return flaggedLines_.count({db, story, line}) != 0;
  }

private:
  std::set<ClassID> failedCreates_;
  std::set<ClassID> failedCommands_;
  std::set<std::pair<ClassID, PMIID>> hidden_;
  bool pathsUnknown_ = false;
  bool openFails_ = false;
  bool saveAsFails_ = false;
  bool relinkFails_ = false;
  bool clipboardBusy_ = false;
  std::map<const IDataBase*, int32> busyPolls_;
  std::set<std::tuple<const IDataBase*, UID, int32>> flaggedLines_;
};

}  // namespace hs
