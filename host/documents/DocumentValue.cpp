// The int32 value a document keeps under 0x16319 (persistent); the save-as command carries one
// too and writes it to the document it saves.

#include "host/commands/data/IIntData.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class DocumentValue final : public CPMUnknown<IIntData> {
public:
  explicit DocumentValue(IPMUnknown* boss) : CPMUnknown(boss) {}

  void Set(int32 value) override {
    if (value == value_) return;
    PreDirty();
    value_ = value;
  }
  int32 Get() const override { return value_; }

  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(value_); }

private:
  int32 value_ = 0;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(DocumentValue, kDocumentValueImpl);

}  // namespace hs
