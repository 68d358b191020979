// A text position that follows edits (0x13528, persistent).
//
// Stored form: the story UID (uint32) and the index (int32).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IAnchoredTextPosition.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class AnchoredTextPosition final : public CPMUnknown<IAnchoredTextPosition> {
public:
  explicit AnchoredTextPosition(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetStoryUID() const override { return story_; }
  int32 GetTextIndex() const override { return index_; }
  void Set(UID story, int32 index) override {
    PreDirty();
    story_ = story;
    index_ = index;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(story_);
    stream->XferInt32(index_);
  }

private:
  UID story_ = kInvalidUID;
  int32 index_ = 0;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(AnchoredTextPosition, kAnchoredTextPositionImpl);

}  // namespace hs
