// The running background tasks (0x1614E), on the utilities boss. Each fetch is journaled ("background").

#include "host/documents/DocumentManager.h"
#include "host/documents/utils/IBackgroundTaskList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"

namespace hs {

namespace {

class BackgroundTaskList final : public CPMUnknown<IBackgroundTaskList> {
public:
  explicit BackgroundTaskList(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Adds to the caller's list without clearing it, so entries already there stay. The running
  // DocumentManager is walked by index, and each document that Faults reports busy gives one
  // entry.
  void GetRunningTasks(K2Vector<PMString>& tasks) const override {
    Journal::Write("background", "task list");
    const DocumentManager& documents = *DocumentManager::Running();
    for (int32 i = 0; i < documents.GetCount(); ++i) {
      const UIDRef document = documents.GetNth(i);
      // The entry is built from the document's name: a busy document named Report is listed as
      // "task on Report".
      if (Faults::Running()->IsDocumentBusy(document.GetDataBase()))
        tasks.push_back(PMString("task on " + documents.GetName(document.GetDataBase()).GetUTF8String()));
    }
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BackgroundTaskList, kBackgroundTaskListImpl);

}  // namespace hs
