// The name of a named object (0x14C, persistent).
//
// Stored form: the name (string).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/swatches/INamedObject.h"

namespace hs {

namespace {

class NamedObject final : public CPMUnknown<INamedObject> {
public:
  explicit NamedObject(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override { return name_; }
  void SetName(const PMString& name) override {
    PreDirty();
    name_ = name;
    name_.SetTranslatable(kFalse);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    name_.SetTranslatable(kFalse);
  }

private:
  PMString name_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(NamedObject, kNamedObjectImpl);

}  // namespace hs
