// What a copy or paste command copies where (command data, 0xF01).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/scrap/ICopyCmdData.h"

namespace hs {

namespace {

class CopyCmdData final : public CPMUnknown<ICopyCmdData> {
public:
  explicit CopyCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Stores only the items and the parent; the command, the fourth argument and the number are
  // dropped. An offset or matrix set earlier survives a second call.
  void Set(ICommand*, const UIDList& items, const UIDRef& parent, IPMUnknown*, int32) override {
    items_ = items;
    parent_ = parent;
  }
  const UIDList& GetItems() const override { return items_; }
  UIDRef GetParent() const override { return parent_; }
  void SetOffset(const PMPoint& offset) override { offset_ = offset; }
  PMPoint GetOffset() const override { return offset_; }
  void SetInnerToParent(const PMMatrix& matrix) override {
    matrix_ = matrix;
    // The flag tells a matrix that was set from the default one. CopyToScrapCommand asks for it
    // first and then applies the matrix to the first copy only.
    hasMatrix_ = true;
  }
  bool16 HasInnerToParent() const override { return hasMatrix_ ? kTrue : kFalse; }
  PMMatrix GetInnerToParent() const override { return matrix_; }

private:
  UIDList items_;
  UIDRef parent_;
  // PasteCommand moves every copy by this same offset, so the items keep their positions relative
  // to each other.
  PMPoint offset_{};
  PMMatrix matrix_;
  bool hasMatrix_ = false;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CopyCmdData, kCopyCmdDataImpl);

}  // namespace hs
