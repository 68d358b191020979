// The sources and copies of a duplicate (0x1404), on the duplicate command.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/ICopyDataList.h"

#include <utility>
#include <vector>

namespace hs {

namespace {

class CopyDataList final : public CPMUnknown<ICopyDataList> {
public:
  explicit CopyDataList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetCount() const override { return static_cast<int32>(entries_.size()); }
  // An index out of range gives a default UIDRef, here and in GetTarget, so callers can test the
  // result.
  UIDRef GetSource(int32 index) const override { return InRange(index) ? entries_[At(index)].first : UIDRef(); }
  UIDRef GetTarget(int32 index) const override { return InRange(index) ? entries_[At(index)].second : UIDRef(); }
  void Append(const UIDRef& source, const UIDRef& target) override { entries_.emplace_back(source, target); }
  // Replaces the copy and keeps its source, so an entry can be appended before its copy is known.
  // An index out of range is ignored.
  void SetTarget(int32 index, const UIDRef& target) override {
    if (InRange(index)) entries_[At(index)].second = target;
  }

private:
  // Must be checked before At, whose cast would turn -1 into a huge index.
  bool InRange(int32 index) const { return index >= 0 && index < GetCount(); }
  static std::size_t At(int32 index) { return static_cast<std::size_t>(index); }

  std::vector<std::pair<UIDRef, UIDRef>> entries_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(CopyDataList, kCopyDataListImpl);

}  // namespace hs
