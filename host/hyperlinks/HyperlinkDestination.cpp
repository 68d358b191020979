// A hyperlink destination (0x13503, persistent).
//
// Stored form: the type (int32), the name and the URL (strings).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkDestination.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class HyperlinkDestination final : public CPMUnknown<IHyperlinkDestination> {
public:
  explicit HyperlinkDestination(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetType() const override { return type_; }
  PMString GetName() const override { return name_; }
  PMString GetURL() const override { return url_; }
  // Stores the three values as given: the type is not checked against the URL, so callers must
  // keep them consistent.
  void Set(int32 type, const PMString& name, const PMString& url) override {
    PreDirty();
    type_ = type;
    name_ = name;
    url_ = url;
    // Both strings are marked after they are assigned, since marking them earlier would act on the
    // values being replaced.
    name_.SetTranslatable(kFalse);
    url_.SetTranslatable(kFalse);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferInt32(type_);
    stream->XferString(name_);
    stream->XferString(url_);
    // The flags are set again after the transfer, giving a loaded destination the same literal
    // strings as one filled by Set.
    name_.SetTranslatable(kFalse);
    url_.SetTranslatable(kFalse);
  }

private:
  // A fresh destination counts as a text anchor with empty name and URL until it is set or read.
  int32 type_ = kTextAnchorDestination;
  PMString name_;
  PMString url_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HyperlinkDestination, kHyperlinkDestinationImpl);

}  // namespace hs
