// The spreads and pages of a document (persistent, on the document boss).
//
// Stored form: uint32 spread count; per spread its UID, a uint32 page count and the page UIDs.

#include "host/documents/IPageStructure.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class PageStructure final : public CPMUnknown<IPageStructure> {
public:
  explicit PageStructure(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetSpreadCount() const override { return static_cast<int32>(spreads_.size()); }

  UID GetSpreadUID(int32 index) const override { return InRange(index) ? spreads_[At(index)].uid : kInvalidUID; }

  std::vector<UID> GetPagesOfSpread(int32 index) const override {
    return InRange(index) ? spreads_[At(index)].pages : std::vector<UID>();
  }

  std::vector<UID> GetPages() const override {
    std::vector<UID> pages;
    for (const Spread& spread : spreads_) pages.insert(pages.end(), spread.pages.begin(), spread.pages.end());
    return pages;
  }

  void AppendSpread(UID spread, const std::vector<UID>& pages) override {
    PreDirty();
    spreads_.push_back({spread, pages});
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    if (stream->IsWriting()) {
      uint32 count = static_cast<uint32>(spreads_.size());
      stream->XferUInt32(count);
      for (Spread& spread : spreads_) {
        uint32 pageCount = static_cast<uint32>(spread.pages.size());
        stream->XferUInt32(spread.uid);
        stream->XferUInt32(pageCount);
        for (UID& page : spread.pages) stream->XferUInt32(page);
      }
      return;
    }
    spreads_.clear();
    uint32 count = 0;
    stream->XferUInt32(count);
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      Spread spread;
      uint32 pageCount = 0;
      stream->XferUInt32(spread.uid);
      stream->XferUInt32(pageCount);
      for (uint32 p = 0; p < pageCount && stream->GetStreamState() == kStreamStateGood; ++p) {
        UID page = kInvalidUID;
        stream->XferUInt32(page);
        if (stream->GetStreamState() == kStreamStateGood) spread.pages.push_back(page);
      }
      if (stream->GetStreamState() == kStreamStateGood) spreads_.push_back(std::move(spread));
    }
  }

private:
  struct Spread {
    UID uid = kInvalidUID;
    std::vector<UID> pages;
  };

  bool InRange(int32 index) const { return index >= 0 && index < GetSpreadCount(); }
  static std::size_t At(int32 index) { return static_cast<std::size_t>(index); }

  std::vector<Spread> spreads_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PageStructure, kPageStructureImpl);

}  // namespace hs
