// A document layer (0x302, persistent). Stored form: the name (string).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IDocumentLayer.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class DocumentLayer final : public CPMUnknown<IDocumentLayer> {
public:
  explicit DocumentLayer(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override { return name_; }
  // There is no comparison with the old name, so setting the same name again still calls PreDirty.
  void SetName(const PMString& name) override {
    PreDirty();
    name_ = name;
    // Cleared after the assignment, so the stored name is untranslatable whatever the caller's
    // string was.
    name_.SetTranslatable(kFalse);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    // A name that was just read gets the same flag as one given to SetName.
    name_.SetTranslatable(kFalse);
  }

private:
  PMString name_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(DocumentLayer, kDocumentLayerImpl);

}  // namespace hs
