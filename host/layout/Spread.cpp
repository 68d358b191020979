// A spread: its pages, layers and the items on each page (0x502).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadLayer.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"


namespace hs {

namespace {

class Spread final : public CPMUnknown<ISpread> {
public:
  explicit Spread(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetNumPages() const override { return static_cast<int32>(Pages().size()); }

  UID GetNthPageUID(int32 index) const override { return layout::UIDAt(Pages(), index); }

  int32 GetPageIndex(UID page) const override { return layout::IndexOf(Pages(), page); }

  // Appends to the list without clearing it, and ignores the three flags. Null list or unknown
  // page leaves everything as it was.
  void GetItemsOnPage(int32 pageIndex, UIDList* items, bool16, bool16, bool16) const override {
    const UID page = GetNthPageUID(pageIndex);
    IDataBase* db = GetDataBase();
    if (!items || page == kInvalidUID) return;
    const PMRect pageBounds = layout::BoundsInSpread(db, page);
    // Looks at top-level items alone; nested ones are not listed separately. Both rectangles are
    // in spread coordinates, and an item whose bounds reach over two pages is reported for both.
    for (UID item : layout::TopLevelItems(db, Self())) {
      if (layout::Intersects(layout::BoundsInSpread(db, item), pageBounds)) items->Append(UIDRef(db, item));
    }
  }

  ISpreadLayer* QueryLayer(UID documentLayer, bool16 guidePart) const override {
    const UID layer = GetSpreadLayerUID(documentLayer, guidePart);
    // The lookup comes first because there may be no such layer on this spread; the caller then
    // gets null and must check for it.
    return layer == kInvalidUID ? nullptr : static_cast<ISpreadLayer*>(GetDataBase()->Instantiate(layer, IID_ISPREADLAYER));
  }

  UID GetSpreadLayerUID(UID documentLayer, bool16 guidePart) const override {
    return layout::SpreadLayerFor(GetDataBase(), Self(), documentLayer, guidePart != kFalse);
  }

  int32 GetPageIndexAt(const PMPoint& pasteboardPoint) const override {
    IDataBase* db = GetDataBase();
    // Page bounds are in spread coordinates, so the point is brought there through the inverse of
    // the spread's own matrix before comparing.
    const PMPoint point = layout::SpreadToPasteboard(db, Self()).Inverse().Transform(pasteboardPoint);
    const std::vector<UID> pages = Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The first page containing the point wins if pages overlap; a point beside all of them
      // gives -1.
      if (layout::Contains(layout::BoundsInSpread(db, pages[i]), point)) return static_cast<int32>(i);
    }
    return -1;
  }

private:
  UID Self() const { return GetUIDRef().GetUID(); }
  // Without a database there are no pages, so the page count is 0.
  std::vector<UID> Pages() const { return GetDataBase() ? layout::PagesOf(GetDataBase(), Self()) : std::vector<UID>(); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(Spread, kSpreadImpl);

}  // namespace hs
