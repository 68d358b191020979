/*
 * Exposes a pixel buffer with its size and row length; the shared pointer keeps the buffer alive
 * as long as the accessor, and without a buffer the base address is null.
 */
#include "host/export/SnapshotImageAccessor.h"

namespace hs {

SnapshotImageAccessor::SnapshotImageAccessor(std::shared_ptr<const std::vector<uchar>> pixels, int32 width, int32 height,
                                             int32 rowBytes)
    : pixels_(std::move(pixels)), width_(width), height_(height), rowBytes_(rowBytes) {}

const uchar* SnapshotImageAccessor::GetBaseAddr() const { return pixels_ ? pixels_->data() : nullptr; }

PMRect SnapshotImageAccessor::GetBounds() const { return PMRect{0, 0, PMReal(width_), PMReal(height_)}; }

}  // namespace hs
