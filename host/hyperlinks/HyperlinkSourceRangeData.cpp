// The text of a text source (0x13529, persistent).
//
// Stored form: the story UID (uint32), start and length (int32 each).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkSourceRangeData.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class HyperlinkSourceRangeData final : public CPMUnknown<IHyperlinkSourceRangeData> {
public:
  explicit HyperlinkSourceRangeData(IPMUnknown* boss) : CPMUnknown(boss) {}

  UID GetStoryUID() const override { return story_; }
  // The reference points back at this very object, so whoever resolves it reaches this interface
  // again; SBOSRefInstantiate::Instantiate reads the story and range that way.
  UIDRef GetRangeRef() const override { return GetUIDRef(); }
  int32 GetRangeKind() const override { return kTextSourceRangeKind; }
  int32 GetStart() const override { return start_; }
  int32 GetLength() const override { return length_; }
  void Set(UID story, int32 start, int32 length) override {
    // Called while the fields still hold the old values; the assignments must stay below it.
    PreDirty();
    story_ = story;
    start_ = start;
    length_ = length;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    // The order of these calls is the stored layout: swapping start and length would exchange the
    // two in data already stored.
    stream->XferUInt32(story_);
    stream->XferInt32(start_);
    stream->XferInt32(length_);
  }

private:
  UID story_ = kInvalidUID;
  int32 start_ = 0;
  int32 length_ = 0;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HyperlinkSourceRangeData, kHyperlinkSourceRangeDataImpl);

}  // namespace hs
