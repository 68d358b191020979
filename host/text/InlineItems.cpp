// Anchored items: their link to the story (0x254, persistent; stored form: the story UID) and
// the inline utilities (0x28B).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IInlineUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

// Ties an anchored item to its story and finds where in the text it is anchored. The item keeps
// only the story's UID; the position is looked up in the story's owned items at each call, so it
// follows text edits without a change to the item. The inline utilities start from a layout item
// and climb its parents until one carries that link, then take story and position from it.
class AnchoredItem final : public CPMUnknown<IAnchoredItem> {
public:
  explicit AnchoredItem(IPMUnknown* boss) : CPMUnknown(boss) {}
  UID GetStoryUID() const override { return story_; }
  void SetStoryUID(UID story) override {
    PreDirty();
    story_ = story;
  }
  int32 GetAnchorPosition() const override {
    InterfacePtr<ITextModel> model(UIDRef(GetDataBase(), story_), IID_ITEXTMODEL);
    const UID self = GetUIDRef().GetUID();
    for (const text::OwnedItem& item : model ? model->GetData().OwnedItems() : std::vector<text::OwnedItem>()) {
      if (item.uid == self) return item.position;
    }
    return -1;
  }
  // Serves both directions: on writing, the local carries the UID out and comes back unchanged; on
  // reading, the stream replaces it.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    uint32 story = story_;
    stream->XferUInt32(story);
    story_ = story;
  }

private:
  UID story_ = kInvalidUID;
};

class InlineUtils final : public CPMUnknown<IInlineUtils> {
public:
  explicit InlineUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  bool16 IsInline(const UIDRef& item, UIDRef* container) const override {
    if (container) *container = UIDRef();
    if (item.IsNull()) return kFalse;
    // Looks at the direct parent alone, so an item nested deeper, in a group inside an inline for
    // instance, gives false here although GetAnchor still finds its anchor.
    const UID parent = layout::ParentOf(item.GetDataBase(), item.GetUID());
    if (parent == kInvalidUID || item.GetDataBase()->GetClass(parent) != kInlineBoss) return kFalse;
    if (container) *container = UIDRef(item.GetDataBase(), parent);
    return kTrue;
  }

  bool16 GetAnchor(const UIDRef& item, UIDRef* story, int32* position) const override {
    if (story) *story = UIDRef();
    if (position) *position = -1;
    IDataBase* db = item.GetDataBase();
    if (!db) return kFalse;
    // Bounded by the number of ancestors a sound tree can have.
    UID at = item.GetUID();
    for (int32 steps = 0; at != kInvalidUID && steps < 10000; ++steps, at = layout::ParentOf(db, at)) {
      InterfacePtr<IAnchoredItem> anchored(UIDRef(db, at), IID_IANCHOREDITEM);
      if (!anchored) continue;
      const int32 found = anchored->GetAnchorPosition();
      // The nearest ancestor with the link decides. If its story does not list it, the search ends
      // here with the outputs still null and -1, and no outer anchor is tried.
      if (found < 0) return kFalse;
      if (story) *story = UIDRef(db, anchored->GetStoryUID());
      if (position) *position = found;
      return kTrue;
    }
    return kFalse;
  }
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(AnchoredItem, kAnchoredItemImpl);
HS_REGISTER_IMPLEMENTATION(InlineUtils, kInlineUtilsImpl);

}  // namespace hs
