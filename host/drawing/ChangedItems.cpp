/*
 * Turns changed objects into the set of spread-layer items to draw anew, in two passes. The first
 * maps each object to its item, its story or both; the second maps the gathered stories to the
 * items holding their frames. On false the set may already be partly filled, so the caller can't
 * take it as the full answer.
 */
#include "host/drawing/ChangedItems.h"

#include "host/database/IDataBase.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/ITextFrameColumn.h"

namespace hs {

namespace {

// The stories whose text frames the item holds (itself included).
void StoriesIn(IDataBase* db, UID item, std::set<UID>& stories, int32 depth = 0) {
  // Ends a descent that a cycle in the tree would otherwise make endless.
  if (depth > 64) return;
  if (InterfacePtr<ITextFrameColumn> column{UIDRef(db, item), IID_ITEXTFRAMECOLUMN}) stories.insert(column->GetStoryUID());
  for (UID child : layout::ChildrenOf(db, item)) StoriesIn(db, child, stories, depth + 1);
}

}  // namespace

UID ItemOnSpreadLayer(IDataBase* db, UID uid, UID* layer) {
  // Bounded, so that a damaged tree with a cycle cannot hang.
  for (int32 depth = 0; uid != kInvalidUID && depth < 256; ++depth) {
    // Climbs one parent at a time and returns the last object below the layer: for an image in a
    // frame on a layer, the first step moves uid to the frame, the second finds the layer as its
    // parent and returns the frame.
    const UID parent = layout::ParentOf(db, uid);
    if (parent == kInvalidUID) return kInvalidUID;
    if (db->GetClass(parent) == kSpreadLayerBoss) {
      if (layer) *layer = parent;
      return uid;
    }
    uid = parent;
  }
  return kInvalidUID;
}

bool ItemsShowingChanges(IDataBase* db, const std::vector<UID>& changed, std::set<UID>& items) {
  std::set<UID> stories;
  for (UID uid : changed) {
    if (!db->IsValidUID(uid)) continue;
    const ClassID boss = db->GetClass(uid);
    // Where the spread and its pages stand comes with each item's matrix; what they hold changes
    // with the items.
    if (boss == kSpreadBoss || boss == kPageBoss) continue;
    if (const UID item = ItemOnSpreadLayer(db, uid); item != kInvalidUID) {
      items.insert(item);
      StoriesIn(db, item, stories);
      continue;
    }
    if (InterfacePtr<IStoryFrameList>(UIDRef(db, uid), IID_ISTORYFRAMELIST)) {
      stories.insert(uid);
      continue;
    }
    if (InterfacePtr<ITableModel> table{UIDRef(db, uid), IID_ITABLEMODEL}) {
      stories.insert(table->GetStoryUID());
      continue;
    }
    if (InterfacePtr<ITableFrame> frame{UIDRef(db, uid), IID_ITABLEFRAME}) {
      InterfacePtr<ITableModel> table(frame->GetModelRef(), IID_ITABLEMODEL);
      if (!table) return false;
      stories.insert(table->GetStoryUID());
      continue;
    }
    return false;
  }
  // Stories wait in a set until all changes are read, so one reached through several changes has
  // its frames looked up once.
  for (UID story : stories) {
    InterfacePtr<IStoryFrameList> frames(UIDRef(db, story), IID_ISTORYFRAMELIST);
    if (!frames) return false;
    for (UID frame : frames->GetFrames()) {
      if (!db->IsValidUID(frame)) continue;
      if (const UID item = ItemOnSpreadLayer(db, frame); item != kInvalidUID) items.insert(item);
    }
  }
  return true;
}

}  // namespace hs
