// The table model's frame list (persistent). Stored form: a uint32 count and the UIDs of the
// frames after the first.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/tables/ITableFrameList.h"
#include "host/tables/ITableModel.h"

namespace hs {

namespace {

// The table's first frame is not held here: GetFrames asks the table model on the same boss for it
// and puts following_ behind it. SetFollowingFrames must therefore be given the list without that
// frame, or it would appear twice.
class TableFrameList final : public CPMUnknown<ITableFrameList> {
public:
  explicit TableFrameList(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::vector<UID> GetFrames() const override {
    std::vector<UID> frames;
    const InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
    if (model && model->GetTableFrameUID() != kInvalidUID) frames.push_back(model->GetTableFrameUID());
    frames.insert(frames.end(), following_.begin(), following_.end());
    return frames;
  }
  void SetFollowingFrames(const std::vector<UID>& frames) override {
    PreDirty();
    following_ = frames;
  }
  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 count = static_cast<uint32>(following_.size());
    stream->XferUInt32(count);
    // By now count holds the stored number, so the old entries can go before the loop appends the
    // new ones.
    if (stream->IsReading()) following_.clear();
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      // While reading, the list has exactly i entries here, so 0 is taken and then overwritten by
      // the transfer.
      uint32 uid = i < following_.size() ? following_[i] : 0;
      stream->XferUInt32(uid);
      // A UID whose own transfer failed is not kept.
      if (stream->IsReading() && stream->GetStreamState() == kStreamStateGood) following_.push_back(uid);
    }
  }

private:
  std::vector<UID> following_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TableFrameList, kTableFrameListImpl);

}  // namespace hs
