// Tagged image attributes (0x1707, persistent).
//
// Stored form: a uint32 count, then per tag the tag (int32) and its value (uint32).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IImageAttributes.h"
#include "host/streams/IPMStream.h"

#include <map>

namespace hs {

namespace {

// Keeps a map from integer tags to uint32 values and stores it with the object that carries it.
// Setting a tag that is already present replaces its value. The two changing methods call PreDirty
// before they touch the map, and a single ReadWrite serves both directions.
class ImageAttributes final : public CPMUnknown<IImageAttributes> {
public:
  explicit ImageAttributes(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Pass null for value to ask only whether the tag exists. When the tag is missing, *value is
  // left as it was, so a caller can preload a default.
  bool16 GetTag(int32 tag, uint32* value) const override {
    auto found = tags_.find(tag);
    if (found == tags_.end()) return kFalse;
    if (value) *value = found->second;
    return kTrue;
  }
  void SetTag(int32 tag, uint32 value) override {
    PreDirty();
    tags_[tag] = value;
  }
  void ClearTags() override {
    PreDirty();
    tags_.clear();
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(tags_.size());
    stream->XferUInt32(count);
    if (stream->IsWriting()) {
      for (const auto& [key, stored] : tags_) {
        int32 tag = key;
        uint32 value = stored;
        stream->XferInt32(tag);
        stream->XferUInt32(value);
      }
      return;
    }
    tags_.clear();
    // The count comes from the stream, so the loop also ends when the stream leaves the good
    // state. A pair that was cut short is dropped instead of being stored as zeros.
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      int32 tag = 0;
      uint32 value = 0;
      stream->XferInt32(tag);
      stream->XferUInt32(value);
      if (stream->GetStreamState() == kStreamStateGood) tags_[tag] = value;
    }
  }

private:
  std::map<int32, uint32> tags_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ImageAttributes, kImageAttributesImpl);

}  // namespace hs
