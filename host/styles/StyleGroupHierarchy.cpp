// A node of a workspace's style hierarchy.
//
// Stored form: int32 kind, uint32 parent, the name (host string), uint32 child count and the
// child UIDs.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

// A hierarchy deeper than this is damaged (a cycle): walks up stop there.
constexpr int32 kMaxStyleDepth = 1000;

// Nodes are linked by UID in both directions, parent_ upwards and children_ downwards, and a
// neighbour is instantiated only when a walk reaches it. No method here updates the other side of
// a link, so whoever links a node must both set its parent and add it to the parent's list.
class StyleGroupHierarchy final : public CPMUnknown<IStyleGroupHierarchy> {
public:
  explicit StyleGroupHierarchy(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetHierarchyType() const override { return kind_; }
  int32 GetChildCount() const override { return static_cast<int32>(children_.size()); }
  UID GetChildUID(int32 index) const override {
    return index >= 0 && index < GetChildCount() ? children_[static_cast<std::size_t>(index)] : kInvalidUID;
  }
  // The reference passes to the caller, who must release it; an index outside the list gives null.
  IStyleGroupHierarchy* QueryChild(int32 index) const override {
    UID child = GetChildUID(index);
    if (child == kInvalidUID) return nullptr;
    return static_cast<IStyleGroupHierarchy*>(InstantiateInterface(UIDRef(GetDataBase(), child), IID_ISTYLEGROUPHIERARCHY));
  }
  PMString GetName() const override { return name_; }
  UID GetParentUID() const override { return parent_; }

  // Climbs from this node and puts each ancestor's name in front, leaving the root out: for root >
  // Body > Lead, the result is Body, the separator, Lead. A parent that cannot be opened ends the
  // climb with the part built so far.
  PMString GetFullName() const override {
    if (kind_ == kRootNode) return {};
    std::u16string full = name_.GetUTF16();
    UID parent = parent_;
    for (int32 depth = 0; parent != kInvalidUID && depth < kMaxStyleDepth; ++depth) {
      InterfacePtr<IStyleGroupHierarchy> node(UIDRef(GetDataBase(), parent), IID_ISTYLEGROUPHIERARCHY);
      if (!node || node->GetHierarchyType() == kRootNode) break;
      full = node->GetName().GetUTF16() + IStyleGroupManager::kFullNameSeparator + full;
      parent = node->GetParentUID();
    }
    return PMString::FromUTF16(std::move(full));
  }

  UID GetRootUID() const override {
    UID current = GetUIDRef().GetUID();
    UID parent = parent_;
    for (int32 depth = 0; parent != kInvalidUID && depth < kMaxStyleDepth; ++depth) {
      InterfacePtr<IStyleGroupHierarchy> node(UIDRef(GetDataBase(), parent), IID_ISTYLEGROUPHIERARCHY);
      if (!node) break;
      // Moves up only once the parent has opened, so a dangling parent UID is never returned.
      current = parent;
      parent = node->GetParentUID();
    }
    return current;
  }

  // Looks at direct children only; of two with the same name, the earlier in the list wins.
  UID FindChildByName(const PMString& name) const override {
    for (UID child : children_) {
      InterfacePtr<IStyleGroupHierarchy> node(UIDRef(GetDataBase(), child), IID_ISTYLEGROUPHIERARCHY);
      if (node && node->GetName() == name) return child;
    }
    return kInvalidUID;
  }

  void SetUp(int32 kind, UID parent, const PMString& name) override {
    PreDirty();
    kind_ = kind;
    parent_ = parent;
    name_ = name;
  }
  void AppendChild(UID child) override { InsertChild(GetChildCount(), child); }
  void InsertChild(int32 index, UID child) override {
    PreDirty();
    // With three children, 10 becomes 3 (append) and -1 becomes 0 (front).
    index = std::clamp(index, 0, GetChildCount());
    children_.insert(children_.begin() + index, child);
  }
  // Drops every occurrence of the UID, but leaves the child object and its parent_ as they are.
  void RemoveChild(UID child) override {
    PreDirty();
    std::erase(children_, child);
  }
  void SetName(const PMString& name) override {
    PreDirty();
    name_ = name;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferInt32(kind_);
    stream->XferUInt32(parent_);
    stream->XferString(name_);
    uint32 count = static_cast<uint32>(children_.size());
    stream->XferUInt32(count);
    if (stream->IsWriting()) {
      for (UID& child : children_) stream->XferUInt32(child);
      return;
    }
    children_.clear();
    // The count comes from the stream, so the list grows only by children really read; a damaged
    // count ends at the first failed read.
    for (uint32 i = 0; i < count && stream->GetStreamState() == kStreamStateGood; ++i) {
      UID child = kInvalidUID;
      stream->XferUInt32(child);
      if (stream->GetStreamState() == kStreamStateGood) children_.push_back(child);
    }
  }

private:
  // Until SetUp or a read fills it in, a node counts as a parentless root.
  int32 kind_ = kRootNode;
  UID parent_ = kInvalidUID;
  PMString name_;
  std::vector<UID> children_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(StyleGroupHierarchy, kStyleGroupHierarchyImpl);

}  // namespace hs
