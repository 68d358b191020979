// The running background tasks (0x1614E), on the utilities boss. Each fetch is journaled ("background").

#include "host/documents/DocumentManager.h"
#include "host/documents/utils/IBackgroundTaskList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/runtime/Host.h"

namespace hs {

namespace {

class BackgroundTaskList final : public CPMUnknown<IBackgroundTaskList> {
public:
  explicit BackgroundTaskList(IPMUnknown* boss) : CPMUnknown(boss) {}

  void GetRunningTasks(K2Vector<PMString>& tasks) const override {
    Journal::Write("background", "task list");
    Host* host = Host::Get();
    const DocumentManager& documents = host->GetDocuments();
    for (int32 i = 0; i < documents.GetCount(); ++i) {
      const UIDRef document = documents.GetNth(i);
      if (host->GetFaults().IsDocumentBusy(document.GetDataBase()))
        tasks.push_back(PMString("task on " + documents.GetName(document.GetDataBase()).GetUTF8String()));
    }
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BackgroundTaskList, kBackgroundTaskListImpl);

}  // namespace hs
