// The spreads and pages of a document (persistent, on the document boss).
//
// Stored form: uint32 spread count; per spread its UID, a uint32 page count and the page UIDs;
// then the master spreads in the same form. Data that ends before the master spreads (a file of
// an older version) reads as a document without master spreads.

#include "host/documents/IPageStructure.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <algorithm>

namespace hs {

namespace {

// Holds two lists of the same record, ordinary spreads and masters. Lookups by UID search both,
// while lookups by index and the page order use one list. Mutators call PreDirty before they touch
// a list, and an edit naming an unknown spread returns before that call, leaving the object
// unmarked.
class PageStructure final : public CPMUnknown<IPageStructure> {
public:
  explicit PageStructure(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetSpreadCount() const override { return static_cast<int32>(spreads_.size()); }

  UID GetSpreadUID(int32 index) const override { return InRange(spreads_, index) ? spreads_[At(index)].uid : kInvalidUID; }

  std::vector<UID> GetPagesOfSpread(int32 index) const override {
    return InRange(spreads_, index) ? spreads_[At(index)].pages : std::vector<UID>();
  }

  // With spreads holding pages {5} and {6, 7} the result is 5, 6, 7; pages of masters are left
  // out.
  std::vector<UID> GetPages() const override {
    std::vector<UID> pages;
    for (const Spread& spread : spreads_) pages.insert(pages.end(), spread.pages.begin(), spread.pages.end());
    return pages;
  }

  void AppendSpread(UID spread, const std::vector<UID>& pages) override { InsertSpread(-1, spread, pages); }

  void InsertSpread(int32 index, UID spread, const std::vector<UID>& pages) override {
    PreDirty();
    // With three spreads, index 3 is begin() + 3, which is already the end; -1 and 4 take the
    // explicit end branch. The iterator is taken after PreDirty and used at once.
    const auto at = index < 0 || index > GetSpreadCount() ? spreads_.end() : spreads_.begin() + index;
    spreads_.insert(at, {spread, pages});
  }

  int32 GetMasterSpreadCount() const override { return static_cast<int32>(masters_.size()); }

  UID GetMasterSpreadUID(int32 index) const override {
    return InRange(masters_, index) ? masters_[At(index)].uid : kInvalidUID;
  }

  void AppendMasterSpread(UID spread, const std::vector<UID>& pages) override {
    PreDirty();
    masters_.push_back({spread, pages});
  }

  std::vector<UID> GetPagesOf(UID spread) const override {
    const Spread* found = Find(spread);
    return found ? found->pages : std::vector<UID>();
  }

  void SetPagesOf(UID spread, const std::vector<UID>& pages) override {
    if (!Find(spread)) return;
    PreDirty();
    // Looked up afresh after PreDirty rather than reusing a pointer from before it. The cast is
    // sound because Find returns a record of this object's own lists, which are not const here.
    const_cast<Spread*>(Find(spread))->pages = pages;
  }

  void RemoveSpread(UID spread) override {
    if (!Find(spread)) return;
    PreDirty();
    // Matching by UID lets the same test run on both lists; the list that lacks the spread is
    // unchanged. The page objects themselves are not deleted from the database.
    const auto same = [spread](const Spread& s) { return s.uid == spread; };
    std::erase_if(spreads_, same);
    std::erase_if(masters_, same);
  }

  // Ordinary spreads are searched before masters, and the first match wins.
  UID GetSpreadOfPage(UID page) const override {
    for (const auto* list : {&spreads_, &masters_}) {
      for (const Spread& spread : *list) {
        if (std::find(spread.pages.begin(), spread.pages.end(), page) != spread.pages.end()) return spread.uid;
      }
    }
    return kInvalidUID;
  }

  bool16 IsMasterSpread(UID spread) const override {
    return std::any_of(masters_.begin(), masters_.end(), [spread](const Spread& s) { return s.uid == spread; }) ? kTrue
                                                                                                              : kFalse;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    Transfer(stream, spreads_);
    // The order is part of the stored form. When data ends after the first list, the second
    // Transfer still clears the masters and then adds nothing, which gives the empty master list
    // older files need.
    Transfer(stream, masters_);
  }

private:
  struct Spread {
    UID uid = kInvalidUID;
    std::vector<UID> pages;
  };

  // Writes or reads one list, depending on the stream's direction. The Xfer calls take variables
  // they can fill, hence the local counts and the non-const loop references.
  static void Transfer(IPMStream* stream, std::vector<Spread>& spreads) {
    if (stream->IsWriting()) {
      uint32 count = static_cast<uint32>(spreads.size());
      stream->XferUInt32(count);
      for (Spread& spread : spreads) {
        uint32 pageCount = static_cast<uint32>(spread.pages.size());
        stream->XferUInt32(spread.uid);
        stream->XferUInt32(pageCount);
        for (UID& page : spread.pages) stream->XferUInt32(page);
      }
      return;
    }
    spreads.clear();
    uint32 count = 0;
    stream->XferUInt32(count);
    // The state is tested on each pass, so a count larger than the data holds stops at the first
    // failed read instead of running on to the count.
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
      // A spread whose data broke off partway is dropped whole; the spreads read before it are
      // kept.
      if (stream->GetStreamState() == kStreamStateGood) spreads.push_back(std::move(spread));
    }
  }

  // The pointer goes into a vector, so adding or removing spreads invalidates it.
  const Spread* Find(UID uid) const {
    for (const auto* list : {&spreads_, &masters_}) {
      for (const Spread& spread : *list) {
        if (spread.uid == uid) return &spread;
      }
    }
    return nullptr;
  }
  static bool InRange(const std::vector<Spread>& list, int32 index) {
    return index >= 0 && index < static_cast<int32>(list.size());
  }
  // Just a cast: callers must check InRange first, because a negative index would become a huge
  // one.
  static std::size_t At(int32 index) { return static_cast<std::size_t>(index); }

  std::vector<Spread> spreads_;
  std::vector<Spread> masters_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(PageStructure, kPageStructureImpl);

}  // namespace hs
