#pragma once
// The host's fault-injection switches for tests.

#include "host/base/HostIDs.h"

#include <set>
#include <utility>

namespace hs {

// Makes host facilities fail on purpose, so that tests reach the failure paths of the plug-ins.
// Every switch is off in a fresh host. Facilities of later tiers add their own switches here.
class Faults {
public:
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

private:
  std::set<ClassID> failedCreates_;
  std::set<ClassID> failedCommands_;
  std::set<std::pair<ClassID, PMIID>> hidden_;
  bool pathsUnknown_ = false;
};

}  // namespace hs
