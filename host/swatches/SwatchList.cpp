// The swatch list of a document's workspace (0x1F02, persistent).
//
// Stored form: a uint32 count and the swatch UIDs in list order.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/INamedObject.h"
#include "host/swatches/ISwatchList.h"

namespace hs {

namespace {

// Keeps the swatch UIDs in the order they were added. Count, index and name lookup go through
// GetSwatches, so a UID no longer valid in the database is passed over while staying in swatches_.
// With 10, 11 and 12 stored and 11 deleted, the count is 2 and index 1 gives 12.
class SwatchList final : public CPMUnknown<ISwatchList> {
public:
  explicit SwatchList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetNumSwatches() const override { return static_cast<int32>(GetSwatches().size()); }
  UID GetNthSwatch(int32 index) const override { return layout::UIDAt(GetSwatches(), index); }

  // Compares whole names as UTF-8, so case matters, and the first match in list order wins.
  UID FindSwatch(const PMString& name) const override {
    for (UID swatch : GetSwatches()) {
      InterfacePtr<INamedObject> named(UIDRef(GetDataBase(), swatch), IID_INAMEDOBJECT);
      if (named && named->GetName().GetUTF8String() == name.GetUTF8String()) return swatch;
    }
    return kInvalidUID;
  }

  // The swatches that still exist.
  std::vector<UID> GetSwatches() const override {
    std::vector<UID> live;
    for (UID swatch : swatches_) {
      if (GetDataBase()->IsValidUID(swatch)) live.push_back(swatch);
    }
    return live;
  }

  // Does not look for a duplicate UID or name; AddSwatchCommand checks the names before it calls
  // this.
  void AddSwatch(UID swatch) override {
    PreDirty();
    swatches_.push_back(swatch);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { layout::TransferUInt32List(stream, swatches_); }

private:
  std::vector<uint32> swatches_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(SwatchList, kSwatchListImpl);

}  // namespace hs
