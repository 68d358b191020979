// The chapters of a book (0x10004, persistent).
//
// Stored form: a uint32 count and the chapter UIDs in book order.

#include "host/books/IBookContentMgr.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"

namespace hs {

namespace {

// Keeps the chapter list as plain numbers and filters it on reading: the count, the access by
// index and the whole list all go through GetContents, which leaves out UIDs the database no
// longer knows.
class BookContentMgr final : public CPMUnknown<IBookContentMgr> {
public:
  explicit BookContentMgr(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetContentCount() const override { return static_cast<int32>(GetContents().size()); }
  // The index counts live chapters: with 5, 6, 7 stored and 6 deleted, index 1 gives 7.
  UID GetNthContent(int32 index) const override { return layout::UIDAt(GetContents(), index); }

  std::vector<UID> GetContents() const override {
    std::vector<UID> live;
    for (UID chapter : chapters_) {
      if (GetDataBase()->IsValidUID(chapter)) live.push_back(chapter);
    }
    return live;
  }

  void SetContents(const std::vector<UID>& chapters) override {
    PreDirty();
    chapters_.assign(chapters.begin(), chapters.end());
  }

  // Transfers the unfiltered list, so a UID that is not valid now keeps its place.
  void ReadWrite(IPMStream* stream, ImplementationID) { layout::TransferUInt32List(stream, chapters_); }

private:
  std::vector<uint32> chapters_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(BookContentMgr, kBookContentMgrImpl);

}  // namespace hs
