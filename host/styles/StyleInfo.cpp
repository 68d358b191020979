// What a style says about itself: its name (kept by its hierarchy node), the style it is based
// on and its linked style.
//
// Stored form: uint32 based-on style, uint32 linked style.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/styles/IStyleAttributes.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleInfo.h"

namespace hs {

namespace {

class StyleInfo final : public CPMUnknown<IStyleInfo> {
public:
  explicit StyleInfo(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override {
    InterfacePtr<IStyleGroupHierarchy> node(this, IID_ISTYLEGROUPHIERARCHY);
    return node ? node->GetName() : PMString();
  }
  UID GetBasedOn() const override { return basedOn_; }
  int32 GetStyleKind() const override { return linked_ != kInvalidUID ? kLinkedStyle : kPlainStyle; }
  UID GetLinkedStyle() const override { return linked_; }

  void SetBasedOn(UID style) override {
    PreDirty();
    basedOn_ = style;
    IStyleAttributes::BumpGeneration();
  }
  void SetLinkedStyle(UID style) override {
    PreDirty();
    linked_ = style;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(basedOn_);
    stream->XferUInt32(linked_);
    if (stream->IsReading()) IStyleAttributes::BumpGeneration();
  }

private:
  UID basedOn_ = kInvalidUID;
  UID linked_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(StyleInfo, kStyleInfoImpl);

}  // namespace hs
