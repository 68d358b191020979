// What the import-resource command imports (command data, 0x7307).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IImportResourceCmdData.h"

namespace hs {

namespace {

// Carries the arguments of an import from the caller to the import command, which reads them back
// when it runs. Set has to come first: until then the database is null, and the command refuses
// that.
class ImportResourceCmdData final : public CPMUnknown<IImportResourceCmdData> {
public:
  explicit ImportResourceCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Replaces all the stored values at once; the unnamed int32 is not kept.
  void Set(IDataBase* db, UID resource, int32, UID frame, bool16 option1, bool16 option2) override {
    db_ = db;
    resource_ = resource;
    frame_ = frame;
    option1_ = option1;
    option2_ = option2;
  }
  IDataBase* GetDataBase() const override { return db_; }
  UID GetResource() const override { return resource_; }
  UID GetFrame() const override { return frame_; }
  bool16 GetOption1() const override { return option1_; }
  bool16 GetOption2() const override { return option2_; }

private:
  IDataBase* db_ = nullptr;
  UID resource_ = kInvalidUID;
  UID frame_ = kInvalidUID;
  // Both options are true unless Set says otherwise.
  bool16 option1_ = kTrue;
  bool16 option2_ = kTrue;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ImportResourceCmdData, kImportResourceCmdDataImpl);

}  // namespace hs
