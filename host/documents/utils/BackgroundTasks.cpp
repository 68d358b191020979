// Whether a background task uses a document (0x16149), on the utilities boss.

#include "host/documents/utils/IBackgroundTasks.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"

namespace hs {

namespace {

class BackgroundTasks final : public CPMUnknown<IBackgroundTasks> {
public:
  explicit BackgroundTasks(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsDocumentInUse(const UIDRef& document, int32) override {
    const bool busy = Faults::Running()->PollDocumentBusy(document.GetDataBase());
    Journal::Write("background", busy ? "document busy" : "document free");
    return busy ? kTrue : kFalse;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(BackgroundTasks, kBackgroundTasksImpl);

}  // namespace hs
