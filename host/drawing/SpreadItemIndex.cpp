/*
 * Answers which items of a layer may draw into an area by looking only in the grid cells the area
 * covers, plus the items without a known extent. ItemsReaching first calls Update, which either
 * moves the changed items to new cells or, when the set or order of items may differ, calls Build.
 * The index holds one spread of one database at a time, so asking about another builds it anew.
 * The cells, marks and item map refer to an entry by its place in entries_, which only Build may
 * change.
 */
#include "host/drawing/SpreadItemIndex.h"

#include "host/database/DataBase.h"
#include "host/drawing/ChangedItems.h"
#include "host/export/detail/PageWalk.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

// The grid's side at most, in cells.
constexpr int32 kMaxCells = 64;

// Touching edges meet: an extent ending at 100 meets an area starting at 100.
bool Meets(const PMRect& extent, const PMRect& area) {
  return !(extent.right < area.left || extent.left > area.right || extent.bottom < area.top || extent.top > area.bottom);
}

}  // namespace

std::vector<UID> SpreadItemIndex::ItemsReaching(IDataBase* db, UID spread, UID layer, const PMRect& area) {
  std::vector<UID> items;
  if (!db || !db->IsValidUID(spread)) return items;
  Update(db, spread);
  // A mark equal to the query number means already visited, which spares clearing the marks for
  // each query. When the number wraps to 0, old marks could match again, so they are cleared and
  // counting restarts at 1.
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    query_ = 1;
  }
  std::vector<uint32> hits;
  const auto visit = [&](uint32 entry) {
    if (seen_[entry] == query_) return;
    seen_[entry] = query_;
    const Entry& e = entries_[entry];
    // The grid is shared by all layers of the spread, so the layer is checked here.
    if (e.layer == layer && (!e.known || Meets(e.extent, area))) hits.push_back(entry);
  };
  for (uint32 entry : unknown_) visit(entry);
  const int32 columnFrom = Column(area.left), columnTo = Column(area.right);
  const int32 rowFrom = Row(area.top), rowTo = Row(area.bottom);
  for (int32 row = rowFrom; row <= rowTo; ++row) {
    for (int32 column = columnFrom; column <= columnTo; ++column) {
      for (uint32 entry : cells_[std::size_t(row) * columns_ + column]) visit(entry);
    }
  }
  // Build numbers the entries in layer order, so sorting the numbers restores that order after the
  // walk by cells.
  std::sort(hits.begin(), hits.end());
  items.reserve(hits.size());
  for (uint32 entry : hits) items.push_back(entries_[entry].item);
  return items;
}

void SpreadItemIndex::Update(IDataBase* db, UID spread) {
  auto* database = static_cast<DataBase*>(db);
  if (!built_ || db != db_ || database->GetSerial() != serial_ || spread != spread_) return Build(db, spread);
  if (database->GetChangeCount() == count_) return;
  std::vector<UID> changed;
  if (!database->ChangesSince(count_, changed)) return Build(db, spread);
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  std::vector<std::size_t> moved;
  for (UID uid : changed) {
    // A removed item would leave an entry that stands for nothing, and a change of the spread
    // itself may alter its list of layers.
    if (uid == spread || (byItem_.count(uid) && !db->IsValidUID(uid))) return Build(db, spread);
    if (!db->IsValidUID(uid)) continue;  // gone from inside an item: the item's own list changed too
    const ClassID boss = db->GetClass(uid);
    if (boss == kSpreadLayerBoss) {
      if (layerToSpread_.count(uid) || layout::ParentOf(db, uid) == spread) return Build(db, spread);
      continue;
    }
    if (boss == kPageBoss || boss == kSpreadBoss) continue;
    UID layer = kInvalidUID;
    // A change inside an item counts for the item standing on the layer, whose extent may depend
    // on it.
    const UID item = ItemOnSpreadLayer(db, uid, &layer);
    if (item == kInvalidUID) continue;
    const auto found = byItem_.find(item);
    if (found != byItem_.end()) {
      moved.push_back(found->second);
    } else if (layerToSpread_.count(layer)) {
      // On one of the spread's layers, yet not indexed: the layer's list changed unnoticed.
      return Build(db, spread);
    }
  }
  // Left until the list is through, since a Build on the way would renumber the entries. An entry
  // may come twice, for an item and for something it holds; Place then just repeats its work.
  for (std::size_t entry : moved) Place(db, entry);
  count_ = database->GetChangeCount();
}

void SpreadItemIndex::Build(IDataBase* db, UID spread) {
  auto* database = static_cast<DataBase*>(db);
  ++builds_;
  db_ = db;
  serial_ = database->GetSerial();
  spread_ = spread;
  // Taken before the extents are worked out, so a change counted meanwhile is still looked at by
  // the next Update.
  count_ = database->GetChangeCount();
  built_ = true;
  entries_.clear();
  byItem_.clear();
  layerToSpread_.clear();
  unknown_.clear();
  for (UID layer : layout::ChildrenOf(db, spread)) {
    if (db->GetClass(layer) != kSpreadLayerBoss) continue;
    const PMMatrix toSpread = layout::InnerToSpread(db, layer);
    layerToSpread_[layer] = toSpread;
    for (UID item : layout::ChildrenOf(db, layer)) {
      if (db->GetClass(item) == kPageBoss) continue;
      Entry entry;
      entry.layer = layer;
      entry.item = item;
      entry.extent = exporting::DrawnExtent(db, item, &toSpread);
      entry.known = entry.extent.Width() > 0 || entry.extent.Height() > 0;
      byItem_[item] = entries_.size();
      entries_.push_back(entry);
    }
  }
  // The grid spans the known extents, about two items a cell; an extent beyond it (moved
  // later) lies in the edge cells.
  bool any = false;
  PMRect span;
  for (const Entry& entry : entries_) {
    if (!entry.known) continue;
    span = any ? span.Union(entry.extent) : entry.extent;
    any = true;
  }
  // 200 entries give sqrt(100) = 10 cells a side; 10000 would give 71 and are held to 64; no
  // entries give 1.
  const int32 side = std::clamp<int32>(int32(std::ceil(std::sqrt(double(entries_.size()) / 2))), 1, kMaxCells);
  columns_ = rows_ = side;
  left_ = any ? span.left : 0;
  top_ = any ? span.top : 0;
  // Column and Row divide by the cell size, so a span without width or height gets cells of size
  // 1.
  cellWidth_ = any && span.Width() > 0 ? span.Width() / side : 1;
  cellHeight_ = any && span.Height() > 0 ? span.Height() / side : 1;
  cells_.assign(std::size_t(columns_) * rows_, {});
  seen_.assign(entries_.size(), 0);
  query_ = 0;
  for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
    const Entry& e = entries_[entry];
    if (!e.known) {
      unknown_.push_back(uint32(entry));
      continue;
    }
    PutInCells(entry);
  }
}

// Relies on the known flag and cell range stored when the entry was listed, so it must run before
// either changes.
void SpreadItemIndex::Unplace(std::size_t entry) {
  Entry& e = entries_[entry];
  if (!e.known) {
    std::erase(unknown_, uint32(entry));
    return;
  }
  for (int32 row = e.cellTop; row <= e.cellBottom; ++row) {
    for (int32 column = e.cellLeft; column <= e.cellRight; ++column) {
      std::erase(cells_[std::size_t(row) * columns_ + column], uint32(entry));
    }
  }
}

void SpreadItemIndex::Place(IDataBase* db, std::size_t entry) {
  Unplace(entry);
  Entry& e = entries_[entry];
  e.extent = exporting::DrawnExtent(db, e.item, &layerToSpread_[e.layer]);
  e.known = e.extent.Width() > 0 || e.extent.Height() > 0;
  if (!e.known) {
    unknown_.push_back(uint32(entry));
    return;
  }
  PutInCells(entry);
}

// Stores the cell range that Unplace needs later. With cells 50 wide starting at 0, an extent from
// 40 to 120 goes into columns 0 to 2.
void SpreadItemIndex::PutInCells(std::size_t entry) {
  Entry& e = entries_[entry];
  e.cellLeft = Column(e.extent.left), e.cellRight = Column(e.extent.right);
  e.cellTop = Row(e.extent.top), e.cellBottom = Row(e.extent.bottom);
  for (int32 row = e.cellTop; row <= e.cellBottom; ++row) {
    for (int32 column = e.cellLeft; column <= e.cellRight; ++column) {
      cells_[std::size_t(row) * columns_ + column].push_back(uint32(entry));
    }
  }
}

// With four columns 50 wide starting at 0, x = 120 gives 2, -10 gives 0 and 500 gives 3. The range
// is checked while still a double, because converting an out-of-range one to int32 is undefined.
int32 SpreadItemIndex::Column(PMReal x) const {
  const double at = std::floor(double(x - left_) / double(cellWidth_));
  if (!(at >= 0)) return 0;  // NaN too
  return at >= columns_ ? columns_ - 1 : int32(at);
}

int32 SpreadItemIndex::Row(PMReal y) const {
  const double at = std::floor(double(y - top_) / double(cellHeight_));
  if (!(at >= 0)) return 0;
  return at >= rows_ ? rows_ - 1 : int32(at);
}

}  // namespace hs
