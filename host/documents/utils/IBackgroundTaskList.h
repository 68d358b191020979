#pragma once
// The host's running background tasks.

#include "host/base/K2Vector.h"
#include "host/base/PMString.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x1614E; UtilsBoss::QueryUtils).
class IBackgroundTaskList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBACKGROUNDTASKLIST;

  // Appends the names of the running tasks: one per document a test keeps busy.
  virtual void GetRunningTasks(K2Vector<PMString>& tasks) const = 0;
};

}  // namespace hs
