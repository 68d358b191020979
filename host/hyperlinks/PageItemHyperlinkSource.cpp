// A page item as a hyperlink source (0x1350B, persistent).
//
// Stored form: the page item's UID (uint32).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IPageItemHyperlinkSource.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class PageItemHyperlinkSource final : public CPMUnknown<IPageItemHyperlinkSource> {
public:
  explicit PageItemHyperlinkSource(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetSourceUID() const override { return item_; }
  void SetSourceUID(UID item) override {
    PreDirty();
    item_ = item;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferUInt32(item_); }

private:
  UID item_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PageItemHyperlinkSource, kPageItemHyperlinkSourceImpl);

}  // namespace hs
