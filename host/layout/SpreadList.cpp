// The spreads (0x501) and master spreads (0x1401) of a document, read from its page structure.

#include "host/documents/IPageStructure.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// One class serves both lists; the flag picks which calls of the page structure answer. An index
// is valid only within its own list, so a master spread is not found through the ordinary one.
template <bool kMasters>
class SpreadList final : public CPMUnknown<ISpreadList> {
public:
  explicit SpreadList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetSpreadCount() const override {
    InterfacePtr<IPageStructure> structure(fBoss, IID_IPAGESTRUCTURE);
    if (!structure) return 0;
    return kMasters ? structure->GetMasterSpreadCount() : structure->GetSpreadCount();
  }

  UID GetNthSpreadUID(int32 index) const override {
    InterfacePtr<IPageStructure> structure(fBoss, IID_IPAGESTRUCTURE);
    if (!structure) return kInvalidUID;
    return kMasters ? structure->GetMasterSpreadUID(index) : structure->GetSpreadUID(index);
  }

  int32 GetSpreadIndex(UID spread) const override {
    // Searches from the front, asking the page structure anew at each step; a spread of the other
    // kind or an unknown UID ends in -1.
    for (int32 i = 0; i < GetSpreadCount(); ++i) {
      if (GetNthSpreadUID(i) == spread) return i;
    }
    return -1;
  }

  UID GetSpreadAt(const PMPoint& point) const override {
    IDataBase* db = GetDataBase();
    for (int32 i = 0; db && i < GetSpreadCount(); ++i) {
      const UID spread = GetNthSpreadUID(i);
      const PMRect bounds = layout::SpreadToPasteboard(db, spread).Transform(layout::SpreadBounds(db, spread));
      const PMReal half = ITransform::kSpreadGap / 2;
      // Only the height counts, so a point far to the side still finds its spread. Each spread
      // also claims half the gap above and below: with a gap of 20 and bounds from 0 to 100, it
      // covers -10 up to but not including 110, where a spread starting at 120 takes over.
      if (point.y >= bounds.top - half && point.y < bounds.bottom + half) return spread;
    }
    return kInvalidUID;
  }
};

using DocumentSpreadList = SpreadList<false>;
using MasterSpreadList = SpreadList<true>;

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentSpreadList, kSpreadListImpl);
HS_REGISTER_IMPLEMENTATION(MasterSpreadList, kMasterSpreadListImpl);

}  // namespace hs
