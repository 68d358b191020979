// The part of a document layer on one spread (0x303, persistent).
//
// Stored form: the document layer's UID and the guide flag (bool16).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ISpreadLayer.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class SpreadLayer final : public CPMUnknown<ISpreadLayer> {
public:
  explicit SpreadLayer(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetDocLayerUID() const override { return layer_; }
  bool16 IsGuideLayer() const override { return guide_; }
  void Set(UID documentLayer, bool16 guidePart) override {
    PreDirty();
    layer_ = documentLayer;
    guide_ = guidePart != kFalse ? kTrue : kFalse;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(layer_);
    stream->XferBool(guide_);
  }

private:
  UID layer_ = kInvalidUID;
  bool16 guide_ = kFalse;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(SpreadLayer, kSpreadLayerImpl);

}  // namespace hs
