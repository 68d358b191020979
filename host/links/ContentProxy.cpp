// The screen proxy of placed content (persistent).
//
// Stored form: a uint32 length and the PNG's bytes.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/IContentProxy.h"
#include "host/links/detail/ContentFiles.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class ContentProxy final : public CPMUnknown<IContentProxy> {
public:
  explicit ContentProxy(IPMUnknown* boss) : CPMUnknown(boss) {}

  const std::vector<uchar>& GetPng() const override { return png_; }
  void SetPng(std::vector<uchar> png) override {
    PreDirty();
    png_ = std::move(png);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 length = static_cast<uint32>(png_.size());
    stream->XferUInt32(length);
    if (stream->IsWriting()) {
      if (length > 0) stream->XferByte(png_.data(), static_cast<int32>(length));
      return;
    }
    png_.clear();
    // A length over what a proxy can be is damage: the proxy is dropped (the content then draws
    // from its file, or as the placeholder).
    if (length > links::kMaxProxyBytes) return;
    std::vector<uchar> bytes(length);
    if (length > 0 && stream->XferByte(bytes.data(), static_cast<int32>(length)) != static_cast<int32>(length)) return;
    png_ = std::move(bytes);
  }

private:
  std::vector<uchar> png_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(ContentProxy, kContentProxyImpl);

}  // namespace hs
