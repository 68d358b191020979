// Kind tests of page items (0x2C38).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/TableIDs.h"

namespace hs {

namespace {

// Answers questions about the kind of a page item from two sources: the class its database records
// for the UID, and the frame data that the item or its parent may offer. Tests that look upward
// first take the parent's reference and then ask it the same question as an item. No state is
// kept, so the calls need no order.
class PageItemTypeUtils final : public CPMUnknown<IPageItemTypeUtils> {
public:
  explicit PageItemTypeUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsGroup(const UIDRef& item) const override { return Is(item, kGroupItemBoss); }

  // A group counts whatever it holds, while a frame counts only as long as it has content.
  bool16 IsContainer(const UIDRef& item) const override {
    if (IsGroup(item)) return kTrue;
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    return frame && frame->HasContent() ? kTrue : kFalse;
  }

  bool16 IsTextFrame(const UIDRef& item) const override {
    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    return frame && frame->GetTextContentUID() != kInvalidUID ? kTrue : kFalse;
  }

  bool16 IsAnchoredObject(const UIDRef& item) const override { return Is(Parent(item), kInlineBoss); }

  bool16 IsTableCellContent(const UIDRef& item) const override { return Is(Parent(item), kGraphicCellContentBoss); }

  bool16 IsExcludedKind(const UIDRef& item) const override { return Is(item, kGuideItemBoss); }

  // Any parent that offers frame data is enough; neither its class nor its content matters.
  bool16 IsNestedKind(const UIDRef& item) const override {
    const UIDRef parent = Parent(item);
    InterfacePtr<IGraphicFrameData> frame(parent, IID_IGRAPHICFRAMEDATA);
    return frame ? kTrue : kFalse;
  }

  bool16 IsTextCarrierKind(const UIDRef& item) const override { return Is(item, kTextPathItemBoss); }

  // Covers an inline object itself and its direct child. Only one level up is looked at, so an
  // item inside a frame inside a group is not a group member here.
  bool16 IsGroupMemberOrInline(const UIDRef& item) const override {
    return IsGroup(Parent(item)) || Is(item, kInlineBoss) || IsAnchoredObject(item) ? kTrue : kFalse;
  }

private:
  // The null test must come first, because the class lookup goes through the reference's database.
  static bool16 Is(const UIDRef& item, ClassID boss) {
    return !item.IsNull() && item.GetDataBase()->GetClass(item.GetUID()) == boss ? kTrue : kFalse;
  }
  static UIDRef Parent(const UIDRef& item) {
    return item.IsNull() ? UIDRef() : UIDRef(item.GetDataBase(), layout::ParentOf(item.GetDataBase(), item.GetUID()));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PageItemTypeUtils, kPageItemTypeUtilsImpl);

}  // namespace hs
