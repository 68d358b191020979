// What the new-spread command makes (0x516).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/INewSpreadCmdData.h"

namespace hs {

namespace {

// Stores the request for new spreads as one Values record, which the new-spread command copies
// before it adds anything. Until Set is called the record keeps its member defaults: one spread of
// one page, 612 by 792, at the end. Set stores the numbers unchecked; the command itself clamps
// counts and replaces sizes.
class NewSpreadCmdData final : public CPMUnknown<INewSpreadCmdData> {
public:
  explicit NewSpreadCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(const UIDRef& document, int32 spreadCount, int32 position, int32 pagesPerSpread, int32 option1,
           int32 option2, int32 option3, int32 option4, const PMPoint& pageSize) override {
    values_.document = document;
    values_.spreadCount = spreadCount;
    values_.position = position;
    values_.pagesPerSpread = pagesPerSpread;
    values_.options[0] = option1;
    values_.options[1] = option2;
    values_.options[2] = option3;
    values_.options[3] = option4;
    values_.pageSize = pageSize;
  }
  const Values& Get() const override { return values_; }

private:
  Values values_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewSpreadCmdData, kNewSpreadCmdDataImpl);

}  // namespace hs
