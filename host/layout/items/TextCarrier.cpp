// The text of a text-carrier item (0xB301, persistent). Stored form: the text (string).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/ITextCarrier.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class TextCarrier final : public CPMUnknown<ITextCarrier> {
public:
  explicit TextCarrier(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetText() const override { return text_; }
  void SetText(const PMString& text) override {
    PreDirty();
    text_ = text;
    text_.SetTranslatable(kFalse);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(text_);
    text_.SetTranslatable(kFalse);
  }

private:
  PMString text_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextCarrier, kTextCarrierImpl);

}  // namespace hs
