/*
 * Forwards drawing calls to the target port with their coordinates mapped by the current matrix.
 * The target is not owned and must outlive this port. Path points are mapped when sent, so
 * SetMatrix affects later calls only.
 */
#include "host/tracking/TransformPort.h"

namespace hs {

void TransformPort::MoveTo(PMReal x, PMReal y) {
  const PMPoint p = Map(x, y);
  target_->MoveTo(p.x, p.y);
}

void TransformPort::LineTo(PMReal x, PMReal y) {
  const PMPoint p = Map(x, y);
  target_->LineTo(p.x, p.y);
}

void TransformPort::CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  const PMPoint p1 = Map(x1, y1), p2 = Map(x2, y2), p3 = Map(x3, y3);
  target_->CurveTo(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

void TransformPort::CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  // The current point is kept by the target, already mapped, so just the given points need
  // mapping.
  const PMPoint p2 = Map(x2, y2), p3 = Map(x3, y3);
  target_->CurveToFromCurrent(p2.x, p2.y, p3.x, p3.y);
}

void TransformPort::ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32 a, int32 b, int32 c) {
  const PMPoint p = Map(x, y);
  target_->ShowText(p.x, p.y, count, text, a, b, c);
}

void TransformPort::FillRect(PMReal x, PMReal y, PMReal width, PMReal height) {
  // Mapped as a whole rectangle, since a width must be scaled but not shifted. With scale 2 and
  // offset (10, 10), a 20 by 10 rectangle at (5, 5) becomes 40 by 20 at (20, 20).
  const PMRect r = matrix_.Transform(PMRect{x, y, x + width, y + height});
  target_->FillRect(r.left, r.top, r.Width(), r.Height());
}

void TransformPort::StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) {
  const PMRect r = matrix_.Transform(PMRect{left, top, right, bottom});
  target_->StrokeRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace hs
