// The description of a page item (0x2C75, persistent).
//
// Stored form: the source choice (int32) and the text (string).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IDescription.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class Description final : public CPMUnknown<IDescription> {
public:
  explicit Description(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetSourceChoice() const override { return source_; }
  void SetSourceChoice(int32 source) override {
    PreDirty();
    source_ = source;
  }
  PMString GetDescription() const override { return text_; }
  void SetDescription(const PMString& text) override {
    PreDirty();
    text_ = text;
    text_.SetTranslatable(kFalse);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferInt32(source_);
    stream->XferString(text_);
    text_.SetTranslatable(kFalse);
  }

private:
  int32 source_ = 0;
  PMString text_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Description, kDescriptionImpl);

}  // namespace hs
