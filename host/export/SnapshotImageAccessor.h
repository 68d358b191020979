#pragma once
// The pixels of a drawn snapshot.

#include "host/base/HostTypes.h"
#include "host/base/PMRect.h"

#include <memory>
#include <vector>

namespace hs {

// What SnapshotUtilsEx::CreateAGMImageAccessor gives: 8-bit RGB (3 bytes a pixel), rows top to
// bottom, each padded to a multiple of 4 bytes. The caller deletes it; it keeps its own pixels, so
// it may outlive the snapshot.
class SnapshotImageAccessor {
public:
  SnapshotImageAccessor(std::shared_ptr<const std::vector<uchar>> pixels, int32 width, int32 height, int32 rowBytes);

  const uchar* GetBaseAddr() const;
  // The bytes of one row, padding included.
  int32 GetRowBytes() const { return rowBytes_; }
  // (0, 0, width, height) in pixels: top 0, bottom the height.
  PMRect GetBounds() const;
  int32 GetWidth() const { return width_; }
  int32 GetHeight() const { return height_; }

private:
  std::shared_ptr<const std::vector<uchar>> pixels_;
  int32 width_;
  int32 height_;
  int32 rowBytes_;
};

}  // namespace hs
