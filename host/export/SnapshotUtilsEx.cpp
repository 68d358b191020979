/*
 * Turns a page item or an area of a spread into RGB pixels and hands them out as a PNG or as raw
 * rows. The constructors only record what to draw; Draw builds a scene from that and renders it.
 * Both output methods go through EnsureDrawn, so they reuse the last successful drawing.
 */
#include "host/export/SnapshotUtilsEx.h"

#include "host/database/IDataBase.h"
#include "host/export/SnapshotImageAccessor.h"
#include "host/export/detail/RenderOutput.h"
#include "host/layout/IGeometry.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"

namespace hs {

struct SnapshotUtilsEx::Pixels {
  exporting::RgbPixels rgb;
  std::shared_ptr<const std::vector<uchar>> shared;
};

SnapshotUtilsEx::SnapshotUtilsEx(const UIDRef& item, PMReal xScale, PMReal yScale, PMReal resolution, PMReal,
                                 PMReal, int32, bool16, bool16)
    : target_(item), xScale_(xScale), yScale_(yScale), resolution_(resolution) {}

// The rectangle is mapped here, once, so Draw uses area_ as it stands. IsNull comes first so that
// an empty reference is not looked up in a database.
SnapshotUtilsEx::SnapshotUtilsEx(const PMRect& bounds, const PMMatrix& toSpread, const UIDRef& spreadOrItem,
                                 PMReal xScale, PMReal yScale, PMReal resolution, PMReal, PMReal, int32, bool16, bool16)
    : target_(spreadOrItem),
      wholeSpread_(!spreadOrItem.IsNull() && layout::IsSpread(spreadOrItem.GetDataBase(), spreadOrItem.GetUID())),
      hasArea_(true),
      area_(toSpread.Transform(bounds)),
      xScale_(xScale),
      yScale_(yScale),
      resolution_(resolution) {}

SnapshotUtilsEx::~SnapshotUtilsEx() = default;

ErrorCode SnapshotUtilsEx::Draw(int32, int32, PMReal, int32, int32, IdleTimer*, const void*, int32) {
  // Dropping the old pixels first means a failed redraw leaves none, and the next output call
  // tries to draw again.
  pixels_.reset();
  error_.clear();
  IDataBase* db = target_.GetDataBase();
  if (target_.IsNull() || !db->IsValidUID(target_.GetUID())) {
    error_ = "snapshot: no such object";
    return kFailure;
  }
  exporting::Scene scene;
  scene.db = db;
  if (wholeSpread_) {
    scene.spread = target_.GetUID();
  } else {
    if (!InterfacePtr<IGeometry>(target_, IID_IGEOMETRY)) {
      error_ = "snapshot: the item has no geometry";
      return kFailure;
    }
    scene.item = target_.GetUID();
    scene.spread = layout::SpreadOf(db, scene.item);
  }
  // Only the constructor that sets hasArea_ can set wholeSpread_, so the bounds are looked up for
  // items alone.
  scene.area = hasArea_ ? area_ : layout::BoundsInSpread(db, target_.GetUID());
  auto pixels = std::make_unique<Pixels>();
  if (!exporting::RenderPixels(scene, xScale_, yScale_, resolution_, pixels->rgb, error_)) {
    error_ = "snapshot: " + error_;
    return kFailure;
  }
  // Accessors share this copy, so a later Draw that resets pixels_ leaves their rows alive.
  pixels->shared = std::make_shared<const std::vector<uchar>>(pixels->rgb.bytes);
  pixels_ = std::move(pixels);
  return kSuccess;
}

ErrorCode SnapshotUtilsEx::EnsureDrawn() { return pixels_ ? kSuccess : Draw(0x1000, 0, 7.0, 0, 3); }

ErrorCode SnapshotUtilsEx::ExportImageToPNG(IPMStream* stream, int32) {
  if (!stream || !stream->IsWriting()) {
    error_ = "snapshot: no stream to write to";
    return kFailure;
  }
  if (EnsureDrawn() != kSuccess) return kFailure;
  std::vector<uchar> png;
  if (!exporting::EncodePng(pixels_->rgb, png, error_)) return kFailure;
  // The size is checked before it is narrowed to the int32 that XferByte takes; a short write
  // counts as a failure.
  if (png.size() > std::size_t(INT32_MAX) || stream->XferByte(png.data(), int32(png.size())) != int32(png.size())) {
    error_ = "snapshot: the stream took not all of the PNG";
    return kFailure;
  }
  return kSuccess;
}

SnapshotImageAccessor* SnapshotUtilsEx::CreateAGMImageAccessor() {
  if (EnsureDrawn() != kSuccess) return nullptr;
  return new SnapshotImageAccessor(pixels_->shared, pixels_->rgb.width, pixels_->rgb.height, pixels_->rgb.rowBytes);
}

}  // namespace hs
