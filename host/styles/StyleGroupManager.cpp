// The paragraph and character style hierarchies of a workspace.
//
// Stored form: uint32 root node, uint32 root style, uint32 default style.

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/styles/IStyleGroupHierarchy.h"
#include "host/styles/IStyleGroupManager.h"

namespace hs {

namespace {

// The classes and root style name of one kind of style.
struct StyleKind {
  ClassID style;
  ClassID group;
  const char* rootStyleName;
  // The character root style is the first child of the root node; the paragraph root style is
  // kept outside the hierarchy, so that a search of the paragraph styles never finds it.
  bool rootStyleListed;
};
constexpr StyleKind kParagraphStyles{kParaStyleBoss, kParaStyleGroupBoss, "NormalParagraphStyle", false};
constexpr StyleKind kCharacterStyles{kCharStyleBoss, kCharStyleGroupBoss, "[None]", true};

InterfacePtr<IStyleGroupHierarchy> NodeOf(IDataBase* db, UID uid) {
  return InterfacePtr<IStyleGroupHierarchy>(UIDRef(db, uid), IID_ISTYLEGROUPHIERARCHY);
}

// Kind is a compile-time constant, so paragraph and character styles get separate classes with the
// same logic. Both create their root node and root style lazily, on first access, and keep only
// UIDs; names and links live in the hierarchy nodes.
template <const StyleKind& Kind>
class StyleGroupManager final : public CPMUnknown<IStyleGroupManager> {
public:
  explicit StyleGroupManager(IPMUnknown* boss) : CPMUnknown(boss) {}

  IStyleGroupHierarchy* QueryRootHierarchy() const override {
    const UID root = GetRootHierarchyUID();
    // forget() gives up the local pointer's reference, so the caller now owns it.
    return root == kInvalidUID ? nullptr : NodeOf(GetDataBase(), root).forget();
  }
  UID GetRootHierarchyUID() const override {
    // Where the root style is listed, it leads the hierarchy from the start, whether or not anyone
    // has asked for it yet.
    if constexpr (Kind.rootStyleListed) Self().EnsureRootStyle();
    else Self().EnsureRoot();
    return root_;
  }
  UID GetRootStyleUID() const override {
    Self().EnsureRootStyle();
    return rootStyle_;
  }
  void GetDefaultStyleUIDs(UID* rootStyle, UID* defaultStyle) const override {
    Self().EnsureRootStyle();
    if (rootStyle) *rootStyle = rootStyle_;
    // Without a default style set, the root style stands in for it; setting kInvalidUID brings
    // this fallback back.
    if (defaultStyle) *defaultStyle = defaultStyle_ != kInvalidUID ? defaultStyle_ : rootStyle_;
  }
  void SetDefaultStyle(UID style) override {
    EnsureRoot();
    PreDirty();
    defaultStyle_ = style;
  }

  // Goes down one level per name part, the reverse of the node's GetFullName. For Body, separator,
  // Lead, the first pass looks up characters 0 to 3 below the root, then from becomes 5 and the
  // last part decides the result. A part that is not found makes current invalid and ends the
  // loop.
  UID FindByFullName(const PMString& fullName) const override {
    const std::u16string& full = fullName.GetUTF16();
    UID current = GetRootHierarchyUID();
    std::size_t from = 0;
    while (current != kInvalidUID) {
      const std::size_t end = full.find(kFullNameSeparator, from);
      InterfacePtr<IStyleGroupHierarchy> node = NodeOf(GetDataBase(), current);
      if (!node) return kInvalidUID;
      current = node->FindChildByName(PMString::FromUTF16(full.substr(from, end == std::u16string::npos ? end : end - from)));
      if (end == std::u16string::npos) return current;
      from = end + 1;
    }
    return kInvalidUID;
  }

  // Finds a style at any level by its bare name, where FindByFullName needs the whole path.
  UID FindStyleByName(const PMString& name) const override {
    InterfacePtr<IStyleGroupHierarchy> root(QueryRootHierarchy());
    return root ? FindBelow(*root, name, 0) : kInvalidUID;
  }

  UID NewStyleGroup(UID parent, const PMString& name) override {
    return NewNode(Kind.group, IStyleGroupHierarchy::kStyleGroupNode, parent, name, -1);
  }
  UID NewStyle(UID parent, const PMString& name) override {
    return NewNode(Kind.style, IStyleGroupHierarchy::kStyleNode, parent, name, -1);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferUInt32(root_);
    stream->XferUInt32(rootStyle_);
    stream->XferUInt32(defaultStyle_);
  }

private:
  // The getters are const but may have to create the root node or root style first, which changes
  // this object.
  StyleGroupManager& Self() const { return const_cast<StyleGroupManager&>(*this); }

  // Depth-first in list order: a group's whole content is searched before its next sibling, and
  // the first match wins. Groups are never matches themselves, even with the right name. The depth
  // limit ends the descent if damaged child lists form a cycle.
  UID FindBelow(const IStyleGroupHierarchy& node, const PMString& name, int32 depth) const {
    if (depth > 1000) return kInvalidUID;
    for (int32 i = 0; i < node.GetChildCount(); ++i) {
      InterfacePtr<IStyleGroupHierarchy> child(node.QueryChild(i));
      if (!child) continue;
      if (child->GetHierarchyType() == IStyleGroupHierarchy::kStyleNode && child->GetName() == name) return node.GetChildUID(i);
      if (child->GetHierarchyType() != IStyleGroupHierarchy::kStyleGroupNode) continue;
      if (const UID found = FindBelow(*child, name, depth + 1); found != kInvalidUID) return found;
    }
    return kInvalidUID;
  }

  // Makes the root node on first use.
  void EnsureRoot() {
    IDataBase* db = GetDataBase();
    // A stored UID counts only while it still opens as a node; otherwise a new root replaces it.
    if (!db || (root_ != kInvalidUID && NodeOf(db, root_))) return;
    PreDirty();
    root_ = MakeNode(db, Kind.group, IStyleGroupHierarchy::kRootNode, kInvalidUID, {});
  }

  // Makes the root style on first use.
  void EnsureRootStyle() {
    EnsureRoot();
    IDataBase* db = GetDataBase();
    if (!db || (rootStyle_ != kInvalidUID && NodeOf(db, rootStyle_))) return;
    PreDirty();
    // A listed root style goes in at index 0, ahead of any styles added before it was first asked
    // for. An unlisted one gets the root as its parent but never enters the root's child list, so
    // searches going down miss it while walks up from it still reach the root.
    if (Kind.rootStyleListed) {
      rootStyle_ = NewNode(Kind.style, IStyleGroupHierarchy::kStyleNode, root_, PMString(Kind.rootStyleName), 0);
      return;
    }
    rootStyle_ = MakeNode(db, Kind.style, IStyleGroupHierarchy::kStyleNode, root_, PMString(Kind.rootStyleName));
  }

  // Creates a node and links it into its parent's list, at the end when index is negative. An
  // invalid parent means the root. Names are not checked for duplicates.
  UID NewNode(ClassID boss, int32 kind, UID parent, const PMString& name, int32 index) {
    IDataBase* db = GetDataBase();
    if (!db) return kInvalidUID;
    // Must not go through GetRootHierarchyUID: for character styles that calls EnsureRootStyle,
    // which comes back here before rootStyle_ is set, and would recurse without end.
    EnsureRoot();
    if (parent == kInvalidUID) parent = root_;
    InterfacePtr<IStyleGroupHierarchy> parentNode = NodeOf(db, parent);
    // Styles cannot have children. Testing this before MakeNode means a refused request leaves no
    // unlinked object in the database.
    if (!parentNode || parentNode->GetHierarchyType() == IStyleGroupHierarchy::kStyleNode) return kInvalidUID;
    const UID uid = MakeNode(db, boss, kind, parent, name);
    if (index < 0) parentNode->AppendChild(uid);
    else parentNode->InsertChild(index, uid);
    return uid;
  }

  // Sets only the new node's own side of the link; adding it to the parent's list is left to
  // NewNode.
  static UID MakeNode(IDataBase* db, ClassID boss, int32 kind, UID parent, const PMString& name) {
    const UID uid = db->NewUID(boss);
    InterfacePtr<IStyleGroupHierarchy> node = NodeOf(db, uid);
    if (node) node->SetUp(kind, parent, name);
    return uid;
  }

  UID root_ = kInvalidUID;
  UID rootStyle_ = kInvalidUID;
  UID defaultStyle_ = kInvalidUID;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(StyleGroupManager<kParagraphStyles>, kStyleGroupManagerImpl);
HS_REGISTER_PERSISTENT_IMPLEMENTATION(StyleGroupManager<kCharacterStyles>, kCharStyleGroupManagerImpl);

}  // namespace hs
