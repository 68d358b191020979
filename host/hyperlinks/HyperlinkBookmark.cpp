// A bookmark (0x13511, persistent).
//
// Stored form: the name (string) and the destination UID (uint32).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkBookmark.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class HyperlinkBookmark final : public CPMUnknown<IHyperlinkBookmark> {
public:
  explicit HyperlinkBookmark(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName() const override { return name_; }
  UID GetDestinationUID() const override { return destination_; }
  // Replaces both fields under one PreDirty call, so a single snapshot taken before the change
  // covers name and destination together.
  void Set(const PMString& name, UID destination) override {
    PreDirty();
    name_ = name;
    // A bookmark's name is literal text, so it is marked as not to be looked up for translation.
    name_.SetTranslatable(kFalse);
    destination_ = destination;
  }

  // Name first, then UID: the stream carries no field tags here, so position alone tells them
  // apart.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferString(name_);
    name_.SetTranslatable(kFalse);
    stream->XferUInt32(destination_);
  }

private:
  PMString name_;
  UID destination_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HyperlinkBookmark, kHyperlinkBookmarkImpl);

}  // namespace hs
