#include "host/views/ViewDamage.h"

#include "host/database/IDataBase.h"
#include "host/export/detail/PageWalk.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IStoryFrameList.h"
#include "host/views/HostUI.h"
#include "host/views/LayoutControlData.h"
#include "host/views/LayoutViews.h"

namespace hs {

namespace {

LayoutControlData* DamageableView(const IDataBase* db) {
  HostUI* ui = HostUI::Running();
  auto* view = ui ? static_cast<LayoutControlData*>(ui->GetViews().FindView(db)) : nullptr;
  return view && view->HasInvalidateHandler() ? view : nullptr;
}

// The item standing on a spread layer that holds the object (the object itself when it stands
// there); kInvalidUID when no spread layer holds it (an inline frame, a master's item, a loose one).
UID ItemOnSpreadLayer(IDataBase* db, UID uid) {
  // Bounded, so that a damaged tree with a cycle cannot hang.
  for (int32 depth = 0; uid != kInvalidUID && depth < 256; ++depth) {
    const UID parent = layout::ParentOf(db, uid);
    if (parent == kInvalidUID) return kInvalidUID;
    if (db->GetClass(parent) == kSpreadLayerBoss) return uid;
    uid = parent;
  }
  return kInvalidUID;
}

}  // namespace

bool ViewDamage::OnScreen(const IDataBase* db) { return DamageableView(db) != nullptr; }

bool ViewDamage::AreasOf(IDataBase* db, UID uid, std::vector<Area>& areas) {
  if (!db->IsValidUID(uid)) return true;  // gone: where it was is known from before
  const ClassID boss = db->GetClass(uid);
  if (boss == kSpreadLayerBoss || boss == kSpreadBoss || boss == kPageBoss || boss == kDocLayerBoss) return false;
  // A page item shows as the extent of the item on the spread that holds it.
  const auto addItem = [&](UID item) {
    const UID top = ItemOnSpreadLayer(db, item);
    if (top == kInvalidUID) return false;
    PMRect extent = exporting::DrawnExtent(db, top);
    if (extent.Width() <= 0 && extent.Height() <= 0) extent = layout::BoundsInSpread(db, top);
    if (extent.Width() > 0 || extent.Height() > 0) areas.push_back({layout::SpreadOf(db, top), extent});
    return true;
  };
  // A story shows in its text frames; a table in its story.
  UID story = kInvalidUID;
  if (InterfacePtr<ITableModel> table{UIDRef(db, uid), IID_ITABLEMODEL}) story = table->GetStoryUID();
  if (InterfacePtr<ITableFrame> frame{UIDRef(db, uid), IID_ITABLEFRAME}) {
    if (InterfacePtr<ITableModel> table{frame->GetModelRef(), IID_ITABLEMODEL}) story = table->GetStoryUID();
  }
  if (story == kInvalidUID && InterfacePtr<IStoryFrameList>(UIDRef(db, uid), IID_ISTORYFRAMELIST)) story = uid;
  if (story == kInvalidUID) return addItem(uid);
  InterfacePtr<IStoryFrameList> frames(UIDRef(db, story), IID_ISTORYFRAMELIST);
  if (!frames) return false;
  for (UID frame : frames->GetFrames()) {
    if (db->IsValidUID(frame) && !addItem(frame)) return false;
  }
  return true;
}

void ViewDamage::WillChange(IDataBase& db, UID uid, Change change) {
  if (everyView_) return;
  if (db.GetKind() != IDataBase::Kind::kDocument) {
    // The session's preferences (the view toggles) may change what every view shows.
    HostUI* ui = HostUI::Running();
    if (!ui) return;
    for (ILayoutControlData* view : ui->GetViews().GetViews()) {
      everyView_ = everyView_ || static_cast<LayoutControlData*>(view)->HasInvalidateHandler();
    }
    return;
  }
  if (whole_.count(&db) || !OnScreen(&db)) return;
  if (change == Change::kCreated) {
    // Nothing to show yet: where it stands is looked at when the round ends.
    if (!touched_[&db].count(uid)) created_[&db].insert(uid);
    return;
  }
  if (created_[&db].count(uid) || !touched_[&db].insert(uid).second) return;
  std::vector<Area> before;
  if (AreasOf(&db, uid, before)) {
    std::vector<Area>& areas = areas_[&db];
    areas.insert(areas.end(), before.begin(), before.end());
  } else if (change == Change::kChanged) {
    whole_.insert(&db);
  }
}

void ViewDamage::RoundEnded() {
  // Taken first: an invalidation may not, but a later round may start while this one is handled.
  std::map<IDataBase*, std::set<UID>> touched, created;
  std::map<IDataBase*, std::vector<Area>> areas;
  std::set<IDataBase*> whole;
  touched.swap(touched_);
  created.swap(created_);
  for (auto& [db, uids] : created) touched[db];
  areas.swap(areas_);
  whole.swap(whole_);
  const bool everyView = everyView_;
  everyView_ = false;
  HostUI* ui = HostUI::Running();
  if (!ui) return;
  if (everyView) {
    for (ILayoutControlData* view : ui->GetViews().GetViews()) static_cast<LayoutControlData*>(view)->InvalidateWhole();
    return;
  }
  for (auto& [db, uids] : touched) {
    LayoutControlData* view = DamageableView(db);
    if (!view) continue;
    bool all = whole.count(db) != 0;
    std::vector<Area>& shown = areas[db];
    // Where the objects are now, beside where they were.
    for (UID uid : uids) {
      if (all) break;
      all = !AreasOf(db, uid, shown);
    }
    for (UID uid : created[db]) {
      std::vector<Area> made;
      if (AreasOf(db, uid, made)) shown.insert(shown.end(), made.begin(), made.end());
    }
    if (all) {
      view->InvalidateWhole();
      continue;
    }
    const UID spread = view->GetSpread();
    PMRect damage;
    bool any = false;
    for (const Area& area : shown) {
      if (area.spread != spread) continue;
      damage = any ? damage.Union(area.rect) : area.rect;
      any = true;
    }
    if (any) view->InvalidateRect(layout::SpreadToPasteboard(db, spread).Transform(damage));
  }
}

}  // namespace hs
