// The data of the new-UID command.

#include "host/documents/commands/INewUIDCmdData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Carries the command's input: the caller must call Set before the command runs. Until then the
// database is null, and NewUIDCommand reports a failure without asking for the class.
class NewUIDCmdData final : public CPMUnknown<INewUIDCmdData> {
public:
  explicit NewUIDCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(IDataBase* db, ClassID boss) override {
    db_ = db;
    class_ = boss;
  }
  IDataBase* GetDataBase() const override { return db_; }
  ClassID GetClass() const override { return class_; }

private:
  // A plain pointer that this object never deletes.
  IDataBase* db_ = nullptr;
  ClassID class_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewUIDCmdData, kNewUIDCmdDataImpl);

}  // namespace hs
