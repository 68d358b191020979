// The value of the host's generic text attributes: one integer (IID_ITEXTATTRINT), persistent, so
// that attribute equality and the stored runs see it.
//
// Stored form: the int32 value.

#include "host/commands/data/IIntData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"
#include "host/text/TextIDs.h"

namespace hs {

namespace {

class TextAttrInt final : public CPMUnknown<IIntData> {
public:
  explicit TextAttrInt(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(int32 value) override { value_ = value; }
  int32 Get() const override { return value_; }
  void ReadWrite(IPMStream* stream, ImplementationID) { stream->XferInt32(value_); }

private:
  int32 value_{};
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextAttrInt, kTextAttrIntImpl);

}  // namespace hs
