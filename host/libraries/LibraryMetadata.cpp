// The metadata of a library (0x9825, persistent).
//
// Stored form: a uint32 count, then per entry the key and the value (strings).

#include "host/base/PMString.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/libraries/ILibraryMetadata.h"
#include "host/streams/IPMStream.h"

#include <map>

namespace hs {

namespace {

// Keeps string pairs in a map ordered by key and moves them through ReadWrite, which serves both
// saving and loading. SetValue calls PreDirty before it touches the map; loading fills the map
// without that call. The stream's direction decides which half of ReadWrite runs.
class LibraryMetadata final : public CPMUnknown<ILibraryMetadata> {
public:
  explicit LibraryMetadata(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::string GetValue(const std::string& key) const override {
    auto found = values_.find(key);
    // A missing key and a key stored with an empty value look the same to the caller.
    return found == values_.end() ? std::string() : found->second;
  }
  void SetValue(const std::string& key, const std::string& value) override {
    PreDirty();
    values_[key] = value;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(values_.size());
    // When reading, this replaces the map's own size with the stored count.
    stream->XferUInt32(count);
    if (stream->IsWriting()) {
      for (const auto& [key, value] : values_) {
        PMString k(key), v(value);
        stream->XferString(k);
        stream->XferString(v);
      }
      return;
    }
    values_.clear();
    // The state test ends the loop early when the count promises more entries than the stream can
    // deliver.
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      PMString k, v;
      stream->XferString(k);
      stream->XferString(v);
      // A pair is kept only if both strings arrived; a repeated key keeps its last value.
      if (stream->GetStreamState() == kStreamStateGood) values_[k.GetUTF8String()] = v.GetUTF8String();
    }
  }

private:
  std::map<std::string, std::string> values_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(LibraryMetadata, kLibraryMetadataImpl);

}  // namespace hs
