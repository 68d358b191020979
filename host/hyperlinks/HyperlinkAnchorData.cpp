// The text anchor of a destination (0x1350D, persistent).
//
// Stored form: the story and the position UIDs (uint32 each).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkAnchorData.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class HyperlinkAnchorData final : public CPMUnknown<IHyperlinkAnchorData> {
public:
  explicit HyperlinkAnchorData(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetStoryUID() const override { return story_; }
  UID GetPositionUID() const override { return position_; }
  void Set(UID story, UID position) override {
    PreDirty();
    story_ = story;
    position_ = position;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(story_);
    stream->XferUInt32(position_);
  }

private:
  UID story_ = kInvalidUID;
  UID position_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HyperlinkAnchorData, kHyperlinkAnchorDataImpl);

}  // namespace hs
