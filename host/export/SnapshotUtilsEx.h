#pragma once
// Snapshots of page items and spread areas: drawn pixels, PNG output and raw rows.

#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMMatrix.h"

#include <memory>
#include <string>
#include <vector>

namespace hs {

class IPMStream;
class IdleTimer;
class SnapshotImageAccessor;

// One snapshot: constructed on an item or on an area, drawn once with Draw, then written as PNG
// or read as raw rows. The pixel size is the area × scale × resolution / 72 on each axis, rounded
// up. The bleed, colour family and flags are taken as the host takes them; the stand-in draws RGB
// on white.
class SnapshotUtilsEx {
public:
  // The item (and what it holds) over its bounds in spread coordinates.
  SnapshotUtilsEx(const UIDRef& item, PMReal xScale, PMReal yScale, PMReal resolution, PMReal minResolution,
                  PMReal bleed = 0, int32 colorFamily = 1, bool16 flag1 = kFalse, bool16 flag2 = kFalse);
  // The area (the rectangle mapped by the matrix into spread coordinates): of the whole spread
  // when the reference is a spread, else of the item alone.
  SnapshotUtilsEx(const PMRect& bounds, const PMMatrix& toSpread, const UIDRef& spreadOrItem, PMReal xScale,
                  PMReal yScale, PMReal resolution, PMReal minResolution, PMReal bleed = 0, int32 colorFamily = 1,
                  bool16 flag1 = kFalse, bool16 flag2 = kFalse);
  ~SnapshotUtilsEx();
  SnapshotUtilsEx(const SnapshotUtilsEx&) = delete;
  SnapshotUtilsEx& operator=(const SnapshotUtilsEx&) = delete;

  // Draws the snapshot: kSuccess, or kFailure when the item has no geometry or drawing fails
  // (GetError tells why). The arguments are taken as the host takes them.
  ErrorCode Draw(int32 drawFlags, int32 option1, PMReal greekBelow, int32 option2, int32 transparencyMode,
                 IdleTimer* idleTimer = nullptr, const void* resolutionMap = nullptr, int32 last = 1);
  // Writes the drawn snapshot as PNG into the stream (drawing first when Draw has not run).
  ErrorCode ExportImageToPNG(IPMStream* stream, int32 option = 5);
  // The drawn pixels (drawing first when Draw has not run); null when there are none. The caller
  // deletes it.
  SnapshotImageAccessor* CreateAGMImageAccessor();

  const std::string& GetError() const { return error_; }

private:
  struct Pixels;
  ErrorCode EnsureDrawn();

  UIDRef target_;
  bool wholeSpread_ = false;
  bool hasArea_ = false;
  PMRect area_;
  PMReal xScale_, yScale_, resolution_;
  std::unique_ptr<Pixels> pixels_;
  std::string error_;
};

}  // namespace hs
