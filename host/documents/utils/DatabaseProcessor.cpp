// The database processing service (0x17C9) of the session workspace.

#include "host/documents/DocumentManager.h"
#include "host/documents/utils/IDatabaseProcessor.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"

namespace hs {

namespace {

class DatabaseProcessor final : public CPMUnknown<IDatabaseProcessor> {
public:
  explicit DatabaseProcessor(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The request is answered with a journal entry alone: the database is used to look up its
  // document's name, and the option is written out as a number without affecting anything else.
  void ProcessDatabase(IDataBase* db, int32 option) override {
    Journal::Write("document", "process database of \"" + DocumentManager::Running()->GetName(db).GetUTF8String() +
                                   "\" option " + std::to_string(option));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DatabaseProcessor, kDatabaseProcessorImpl);

}  // namespace hs
