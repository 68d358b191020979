// The black-box data of every UID object.
//
// Stored form (the same bytes as the black-box section of an object in the document file): a
// uint32 block count, then per block in key order its uint32 key, uint32 length and the bytes.
// An object without blocks stores the count 0.

#include "host/blackbox/IBlackBoxData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace hs {

namespace {

// Block bytes are read in pieces, so that a damaged length cannot allocate more than is there.
constexpr uint32 kReadPiece = 4096;

class BlackBoxData final : public CPMUnknown<IBlackBoxData> {
public:
  explicit BlackBoxData(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 Read(BlackBoxKey key, void* buffer, int32 capacity) const override {
    auto it = blocks_.find(key.Get());
    if (it == blocks_.end() || !buffer || capacity <= 0) return 0;
    const std::size_t n = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(capacity));
    if (n > 0) std::memcpy(buffer, it->second.data(), n);
    return static_cast<int32>(n);
  }

  int32 GetDataLength(BlackBoxKey key) const override {
    auto it = blocks_.find(key.Get());
    return it == blocks_.end() ? 0 : static_cast<int32>(it->second.size());
  }

  void Write(BlackBoxKey key, const void* bytes, int32 length) override {
    PreDirty();
    std::vector<uchar>& block = blocks_[key.Get()];
    block.clear();
    if (bytes && length > 0) block.assign(static_cast<const uchar*>(bytes), static_cast<const uchar*>(bytes) + length);
  }

  void Remove(BlackBoxKey key) override {
    if (blocks_.find(key.Get()) == blocks_.end()) return;
    PreDirty();
    blocks_.erase(key.Get());
  }

  int32 GetBlockCount() const override { return static_cast<int32>(blocks_.size()); }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    if (stream->IsWriting()) {
      uint32 count = static_cast<uint32>(blocks_.size());
      stream->XferUInt32(count);
      for (auto& [key, bytes] : blocks_) {
        uint32 k = key;
        uint32 length = static_cast<uint32>(bytes.size());
        stream->XferUInt32(k);
        stream->XferUInt32(length);
        if (length > 0) stream->XferByte(bytes.data(), static_cast<int32>(length));
      }
      return;
    }
    blocks_.clear();
    uint32 count = 0;
    stream->XferUInt32(count);
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      uint32 key = 0;
      uint32 length = 0;
      stream->XferUInt32(key);
      stream->XferUInt32(length);
      if (stream->GetStreamState() != kStreamStateGood) return;
      std::vector<uchar> bytes;
      for (uint32 left = length; left > 0;) {
        const uint32 piece = std::min(left, kReadPiece);
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        if (stream->XferByte(bytes.data() + at, static_cast<int32>(piece)) != static_cast<int32>(piece)) return;
        left -= piece;
      }
      blocks_[key] = std::move(bytes);
    }
  }

private:
  std::map<uint32, std::vector<uchar>> blocks_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(BlackBoxData, kBlackBoxDataImpl);

}  // namespace hs
