#pragma once
// Where a spread's items are drawn, indexed by place.

#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hs {

class IDataBase;

// The items standing on a spread's layers (pages left out) with their drawn extents (as
// exporting::DrawnExtent works them out) in a grid over the spread, so that a view repainting a
// part of the spread walks only the items whose drawing may reach it, not every item. Brought up to
// date before each question from the database's changes since the last: an item changed (or
// something it holds) has its extent worked out again; a change of the spread, of one of its
// layers (items added, removed or reordered) or one the database cannot name builds the index anew.
// Not copyable; main thread only.
class SpreadItemIndex {
public:
  SpreadItemIndex() = default;
  SpreadItemIndex(const SpreadItemIndex&) = delete;
  SpreadItemIndex& operator=(const SpreadItemIndex&) = delete;

  // The items of the layer whose drawing may reach the area (spread coordinates), in the layer's
  // order: those whose extent meets it (edges included) and those without a known extent, exactly
  // the items that exporting::MissesArea does not rule out. Empty for a layer of no spread.
  std::vector<UID> ItemsReaching(IDataBase* db, UID spread, UID layer, const PMRect& area);

  // How often the index was built whole (for tests and the benchmark).
  int64_t GetBuildCount() const { return builds_; }

private:
  struct Entry {
    UID layer = kInvalidUID;
    UID item = kInvalidUID;
    PMRect extent;
    bool known = false;  // the extent is known (else the item is always walked)
    // The grid cells the extent covers, inclusive.
    int32 cellLeft = 0, cellTop = 0, cellRight = -1, cellBottom = -1;
  };

  void Update(IDataBase* db, UID spread);
  void Build(IDataBase* db, UID spread);
  // Works the entry's extent out again and moves it to its cells.
  void Place(IDataBase* db, std::size_t entry);
  void Unplace(std::size_t entry);
  // Lists a known entry in the cells its extent covers.
  void PutInCells(std::size_t entry);
  int32 Column(PMReal x) const;
  int32 Row(PMReal y) const;

  IDataBase* db_ = nullptr;
  uint64 serial_ = 0;
  UID spread_ = kInvalidUID;
  uint64 count_ = 0;
  bool built_ = false;
  int64_t builds_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<UID, std::size_t> byItem_;
  std::unordered_map<UID, PMMatrix> layerToSpread_;
  // The grid: its origin, cell size and cells, each listing the entries it meets.
  PMReal left_ = 0, top_ = 0, cellWidth_ = 1, cellHeight_ = 1;
  int32 columns_ = 1, rows_ = 1;
  std::vector<std::vector<uint32>> cells_;
  std::vector<uint32> unknown_;
  // The query's marks, one per entry.
  std::vector<uint32> seen_;
  uint32 query_ = 0;
};

}  // namespace hs
