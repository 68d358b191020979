// The adornments of a page item (0x2C25, persistent).
//
// Stored form: uint32 count and the adornment class IDs.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/layout/items/IPageItemAdornmentList.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hs {

namespace {

// Holds one item's adornments as raw class numbers in the order they were added. Adding and
// removing take the same path: journal the request, return if the list would not change, call
// PreDirty, then edit the vector. ReadWrite passes that same vector to the shared transfer step
// for both storing and loading.
class AdornmentList final : public CPMUnknown<IPageItemAdornmentList> {
public:
  explicit AdornmentList(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The mask is ignored, so 0, which the add and remove methods pass, gives the same answer as
  // 0x3FFF.
  bool16 HasAdornment(ClassID adornment, int32) const override {
    return std::find(adornments_.begin(), adornments_.end(), adornment.Get()) != adornments_.end() ? kTrue : kFalse;
  }

  void AddAdornment(ClassID adornment, int32 value) override {
    // Runs before the duplicate test, so a repeated add is journaled though the list stays as it
    // is. The value goes only into this entry and is not kept.
    Record("add", adornment, value);
    if (HasAdornment(adornment, 0)) return;
    PreDirty();
    adornments_.push_back(adornment.Get());
  }

  void RemoveAdornment(ClassID adornment, int32 value) override {
    Record("remove", adornment, value);
    if (!HasAdornment(adornment, 0)) return;
    PreDirty();
    // Erases every equal entry, so duplicates that came in through ReadWrite, which does not
    // filter them, would go too.
    std::erase(adornments_, adornment.Get());
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    layout::TransferUInt32List(stream, adornments_);
  }

private:
  void Record(const char* what, ClassID adornment, int32 value) const {
    Journal::Write("adornment", std::string(what) + " " + ToHex(adornment) + " uid " +
                                    std::to_string(GetUIDRef().GetUID()) + " value " + std::to_string(value));
  }

  std::vector<uint32> adornments_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(AdornmentList, kAdornmentListImpl);

}  // namespace hs
