// The pages an export writes (0x16318, command data).

#include "host/export/IOutputPages.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Holds the list of pages to export and a name for the output, set before the export command runs
// and read by it. Initialize replaces the whole list and ignores its flag; the page database is
// the one the list carries.
class OutputPages final : public CPMUnknown<IOutputPages> {
public:
  explicit OutputPages(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Initialize(const UIDList& pages, bool16) override { pages_ = pages; }
  void SetName(const PMString& name) override { name_ = name; }
  PMString GetName() const override { return name_; }
  int32 GetOutputPageCount() const override { return pages_.Length(); }
  // An index outside the list gives kInvalidUID instead of reaching At.
  UID GetNthOutputPageUID(int32 index) const override {
    return index >= 0 && index < pages_.Length() ? pages_.At(index) : kInvalidUID;
  }
  IDataBase* GetPageDataBase() const override { return pages_.GetDataBase(); }

private:
  UIDList pages_;
  PMString name_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(OutputPages, kOutputPagesImpl);

}  // namespace hs
