// The place of a layout object in its spread's tree (0x2C04, persistent).
//
// Stored form: the parent UID, a uint32 child count and the child UIDs.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

#include <algorithm>
#include <cassert>

namespace hs {

namespace {

// Each link is held twice: as parent_ in the child and as an entry in the parent's children_.
// AddChild and Remove update both sides, while SetParentUID and SetChildren change one side and
// leave the other to the caller.
class Hierarchy final : public CPMUnknown<IHierarchy> {
public:
  explicit Hierarchy(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetChildCount() const override { return static_cast<int32>(children_.size()); }

  UID GetChildUID(int32 index) const override { return layout::UIDAt(children_, index); }

  IHierarchy* QueryChild(int32 index) const override { return Query(GetChildUID(index)); }

  int32 GetChildIndex(UID uid) const override { return layout::IndexOf(children_, uid); }

  std::vector<UID> GetChildren() const override { return children_; }

  UID GetParentUID() const override { return parent_; }

  IHierarchy* QueryParent() const override { return Query(parent_); }

  IHierarchy* QueryRoot() const override { return Query(GetSpreadUID()); }

  UID GetSpreadUID() const override {
    const UIDRef self = GetUIDRef();
    return self.IsNull() ? kInvalidUID : layout::SpreadOf(self.GetDataBase(), self.GetUID());
  }

  void AddChild(IHierarchy* child, int32 position) override {
    const UIDRef ref = hs::GetUIDRef(child);
    // Where asserts are compiled out, the test below turns such a child away without a change.
    assert(ref.GetDataBase() == GetDataBase() && "a child belongs to its parent's database");
    // An object never becomes a child of itself or of something below it.
    if (ref.IsNull() || ref.GetDataBase() != GetDataBase() ||
        layout::IsInside(GetDataBase(), GetUIDRef().GetUID(), ref.GetUID()))
      return;
    // Detaching first keeps the child out of two lists. When it is already a child of this object,
    // the position counts the siblings that remain: moving A to position 1 in A, B, C gives B, A,
    // C.
    child->Remove();
    PreDirty();
    // Computed after Remove, which may have replaced children_ and would leave an earlier iterator
    // dangling.
    const auto at = position < 0 || position > GetChildCount() ? children_.end() : children_.begin() + position;
    children_.insert(at, ref.GetUID());
    child->SetParentUID(GetUIDRef().GetUID());
    // Sent when both sides agree. A child that had a parent has already caused one broadcast in
    // Remove, so a move sends two.
    layout::BroadcastHierarchyChange(GetDataBase());
  }

  void Remove() override {
    // An object without a parent is left alone: no PreDirty and no broadcast.
    if (parent_ == kInvalidUID) return;
    InterfacePtr<IHierarchy> parent(QueryParent());
    if (parent) {
      std::vector<UID> siblings = parent->GetChildren();
      // The parent is rewritten only if it listed this object. A page names its spread as parent
      // without being among its children, so nothing is erased there.
      if (std::erase(siblings, GetUIDRef().GetUID()) > 0) parent->SetChildren(siblings);
    }
    // Runs even when the parent could not be queried, so no stale parent UID stays behind.
    SetParentUID(kInvalidUID);
    layout::BroadcastHierarchyChange(GetDataBase());
  }

  void SetParentUID(UID parent) override {
    if (parent == parent_) return;
    PreDirty();
    parent_ = parent;
  }

  void SetChildren(const std::vector<UID>& children) override {
    if (children == children_) return;
    PreDirty();
    children_ = children;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(parent_);
    layout::TransferUInt32List(stream, children_);
  }

private:
  IHierarchy* Query(UID uid) const {
    IDataBase* db = GetDataBase();
    if (!db || uid == kInvalidUID) return nullptr;
    return static_cast<IHierarchy*>(db->Instantiate(uid, IID_IHIERARCHY));
  }

  UID parent_ = kInvalidUID;
  std::vector<UID> children_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Hierarchy, kHierarchyImpl);

}  // namespace hs
