/*
 * Turns port calls into a list of coloured polylines and texts. Points are mapped through the
 * transform as they arrive, so a later SetTransform does not move them. Path calls gather subpaths
 * in path_ until a fill or stroke stamps them with the current colour and line width and moves
 * them into the picture; rectangles and texts go there directly.
 */
#include "host/tracking/FeedbackPicture.h"

#include "host/base/PMString.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

// Segments a curve of the feedback is drawn with.
constexpr int32 kCurveSteps = 12;
// The height of a feedback text, for its bounds (the interface font's).
constexpr PMReal kTextHeight = 16;

uint32 ColourByte(PMReal value) { return static_cast<uint32>(std::lround(std::clamp<double>(double(value), 0, 1) * 255)); }

}  // namespace

PMRect FeedbackPicture::Bounds() const {
  PMRect bounds;
  bool any = false;
  const auto add = [&](const PMRect& r) {
    // The first rectangle replaces the default one, which would otherwise stand for a covered area
    // at the origin.
    bounds = any ? bounds.Union(r) : r;
    any = true;
  };
  for (const Shape& shape : shapes) {
    // Half the line width, counted as at least 1, plus a pixel of margin: width 1 pads by 1.5 and
    // width 4 by 3.
    const PMReal pad = std::max<PMReal>(shape.lineWidth, 1) / 2 + 1;
    for (const PMPoint& p : shape.points) add(PMRect{p.x - pad, p.y - pad, p.x + pad, p.y + pad});
  }
  for (const Text& text : texts) {
    // A generous width: the interface font's advance is not known here.
    const PMReal width = kTextHeight * PMReal(text.utf8.size());
    add(PMRect{text.baseline.x - 1, text.baseline.y - kTextHeight, text.baseline.x + width, text.baseline.y + kTextHeight / 2});
  }
  return bounds;
}

// The transform is kept, so drawing can go on in the same coordinates.
void FeedbackRecorder::Clear() {
  picture_ = FeedbackPicture{};
  path_.clear();
  saved_.clear();
  state_ = State{};
}

void FeedbackRecorder::NewPath(int32) { path_.clear(); }

void FeedbackRecorder::MoveTo(PMReal x, PMReal y) {
  path_.emplace_back();
  path_.back().points.push_back(Map(x, y));
}

void FeedbackRecorder::LineTo(PMReal x, PMReal y) {
  if (path_.empty()) return MoveTo(x, y);
  path_.back().points.push_back(Map(x, y));
}

void FeedbackRecorder::CurveTo(PMReal x1, PMReal y1, PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  // A curve needs a start point; without one, just its end is kept, as the start of a new subpath.
  if (path_.empty() || path_.back().points.empty()) return MoveTo(x3, y3);
  const PMPoint p0 = path_.back().points.back(), p1 = Map(x1, y1), p2 = Map(x2, y2), p3 = Map(x3, y3);
  for (int32 step = 1; step <= kCurveSteps; ++step) {
    // Weights of the cubic Bezier curve. Step 0 is left out because p0 is already in the list, and
    // the last step has t = 1 and lands on p3. Halfway, at step 6, the weights are 0.125, 0.375,
    // 0.375 and 0.125.
    const PMReal t = PMReal(step) / kCurveSteps, u = 1 - t;
    const PMReal a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    path_.back().points.push_back(PMPoint{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

void FeedbackRecorder::CurveToFromCurrent(PMReal x2, PMReal y2, PMReal x3, PMReal y3) {
  if (path_.empty() || path_.back().points.empty()) return MoveTo(x3, y3);
  // The first control point is the current point, in the calls' own coordinates.
  const PMPoint current = transform_.Inverse().Transform(path_.back().points.back());
  CurveTo(current.x, current.y, x2, y2, x3, y3);
}

void FeedbackRecorder::ClosePath() {
  if (!path_.empty()) path_.back().closed = true;
}

void FeedbackRecorder::GSave() { saved_.push_back(state_); }

void FeedbackRecorder::GRestore() {
  // A restore without a matching save changes nothing.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

void FeedbackRecorder::SetRGBColor(PMReal red, PMReal green, PMReal blue) {
  // Packed as 0xRRGGBB: (0, 0.4, 1) becomes 0x0066FF.
  state_.rgb = (ColourByte(red) << 16) | (ColourByte(green) << 8) | ColourByte(blue);
}

void FeedbackRecorder::Use(bool fill) {
  for (FeedbackPicture::Shape& shape : path_) {
    if (shape.points.empty()) continue;
    shape.filled = fill;
    shape.rgb = state_.rgb;
    shape.lineWidth = state_.lineWidth;
    picture_.shapes.push_back(std::move(shape));
  }
  // Painting uses up the path, whose shapes were moved out above; to fill and stroke the same
  // outline a caller builds it twice.
  path_.clear();
}

void FeedbackRecorder::ShowText(PMReal x, PMReal y, int32 count, const char16_t* text, int32, int32, int32) {
  if (!text || count <= 0) return;
  const std::string utf8 = PMString::FromUTF16(std::u16string(text, static_cast<std::size_t>(count))).GetUTF8String();
  picture_.texts.push_back({Map(x, y), utf8, state_.rgb});
}

void FeedbackRecorder::AddRect(PMReal left, PMReal top, PMReal right, PMReal bottom, bool fill) {
  FeedbackPicture::Shape shape;
  // Each corner is mapped by itself, in order around the rectangle, so the outline stays right
  // under a rotation too.
  shape.points = {Map(left, top), Map(right, top), Map(right, bottom), Map(left, bottom)};
  shape.closed = true;
  shape.filled = fill;
  shape.rgb = state_.rgb;
  shape.lineWidth = state_.lineWidth;
  picture_.shapes.push_back(std::move(shape));
}

void FeedbackRecorder::FillRect(PMReal x, PMReal y, PMReal width, PMReal height) { AddRect(x, y, x + width, y + height, true); }

void FeedbackRecorder::StrokeRect(PMReal left, PMReal top, PMReal right, PMReal bottom) { AddRect(left, top, right, bottom, false); }

}  // namespace hs
