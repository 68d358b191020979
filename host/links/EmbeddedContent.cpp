// The embedded bytes of placed content (persistent).
//
// Stored form: embedded (bool), then a uint32 length and the bytes.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IEmbeddedContent.h"
#include "host/streams/IPMStream.h"

#include <algorithm>

namespace hs {

namespace {

class EmbeddedContent final : public CPMUnknown<IEmbeddedContent> {
public:
  explicit EmbeddedContent(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsEmbedded() const override { return embedded_; }
  const std::vector<uchar>& GetBytes() const override { return bytes_; }
  void Embed(std::vector<uchar> bytes) override {
    PreDirty();
    embedded_ = kTrue;
    bytes_ = std::move(bytes);
  }
  void Unembed() override {
    PreDirty();
    embedded_ = kFalse;
    bytes_.clear();
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferBool(embedded_);
    uint32 length = static_cast<uint32>(bytes_.size());
    stream->XferUInt32(length);
    if (stream->IsWriting()) {
      if (length > 0) stream->XferByte(bytes_.data(), static_cast<int32>(length));
      return;
    }
    // Read in pieces, so that a damaged length never allocates more than the data holds.
    bytes_.clear();
    constexpr uint32 kPiece = 1 << 16;
    for (uint32 left = length; left > 0 && stream->GetStreamState() == kStreamStateGood;) {
      const uint32 piece = std::min(left, kPiece);
      const std::size_t at = bytes_.size();
      bytes_.resize(at + piece);
      if (stream->XferByte(bytes_.data() + at, static_cast<int32>(piece)) != static_cast<int32>(piece)) {
        bytes_.clear();
        embedded_ = kFalse;
        return;
      }
      left -= piece;
    }
  }

private:
  bool16 embedded_ = kFalse;
  std::vector<uchar> bytes_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(EmbeddedContent, kEmbeddedContentImpl);

}  // namespace hs
