// What a graphic frame holds (0x16CD): its content is its first child; a text frame is a child
// of the text tier's class.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/text/detail/TextFrames.h"

namespace hs {

namespace {

class GraphicFrameData final : public CPMUnknown<IGraphicFrameData> {
public:
  explicit GraphicFrameData(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsGraphicFrame() const override { return kTrue; }
  UID GetTextContentUID() const override {
    const UIDRef self = GetUIDRef();
    return self.IsNull() ? kInvalidUID : text::TextFrameOf(self.GetDataBase(), self.GetUID());
  }
  UID GetContentUID() const override {
    const UIDRef self = GetUIDRef();
    if (self.IsNull()) return kInvalidUID;
    const std::vector<UID> children = layout::ChildrenOf(self.GetDataBase(), self.GetUID());
    return children.empty() ? kInvalidUID : children.front();
  }
  bool16 HasContent() const override { return GetContentUID() != kInvalidUID ? kTrue : kFalse; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(GraphicFrameData, kGraphicFrameDataImpl);

}  // namespace hs
