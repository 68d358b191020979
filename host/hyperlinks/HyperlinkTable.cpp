// The hyperlink table of a document (0x13501, persistent).
//
// Stored form: the hyperlink, destination and bookmark UIDs (each a uint32 count and the values).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkTable.h"
#include "host/layout/detail/LayoutModel.h"

namespace hs {

namespace {

// The lists only grow: UIDs of objects that are gone stay stored, and Live hides them whenever a
// list is read.
class HyperlinkTable final : public CPMUnknown<IHyperlinkTable> {
public:
  explicit HyperlinkTable(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Count and index both work on the filtered list, so they agree. With 5, 8 and 9 stored and 8 no
  // longer valid, the count is 2 and index 1 gives 9. Each call filters anew, so an index holds
  // only until an entry becomes invalid.
  int32 GetHyperlinkCount() const override { return static_cast<int32>(Live(hyperlinks_).size()); }
  UID GetNthHyperlink(int32 index) const override { return layout::UIDAt(Live(hyperlinks_), index); }
  std::vector<UID> GetDestinations() const override { return Live(destinations_); }
  int32 GetBookmarkCount() const override { return static_cast<int32>(Live(bookmarks_).size()); }
  UID GetNthBookmark(int32 index) const override { return layout::UIDAt(Live(bookmarks_), index); }

  void AddHyperlink(UID hyperlink) override { Add(hyperlinks_, hyperlink); }
  void AddDestination(UID destination) override { Add(destinations_, destination); }
  void AddBookmark(UID bookmark) override { Add(bookmarks_, bookmark); }

  // Transfers the raw lists, invalid UIDs included, in the order of the stored form.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    layout::TransferUInt32List(stream, hyperlinks_);
    layout::TransferUInt32List(stream, destinations_);
    layout::TransferUInt32List(stream, bookmarks_);
  }

private:
  std::vector<UID> Live(const std::vector<uint32>& uids) const {
    std::vector<UID> live;
    for (UID uid : uids) {
      if (GetDataBase()->IsValidUID(uid)) live.push_back(uid);
    }
    return live;
  }
  void Add(std::vector<uint32>& list, UID uid) {
    PreDirty();
    // Duplicates are not looked for; a UID added twice is counted and listed twice.
    list.push_back(uid);
  }

  std::vector<uint32> hyperlinks_;
  std::vector<uint32> destinations_;
  std::vector<uint32> bookmarks_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(HyperlinkTable, kHyperlinkTableImpl);

}  // namespace hs
