// LayoutViewWindow's painting: the view drawn into the window whole or by rectangles, with what the
// window shows over it (page edges and margins, frame edges, overset and missing-link marks, the
// selection's outlines and handles, the caret and the highlighted text, the marquee, the drop
// target, a tracker's feedback), and the rectangles that feedback covers.

#include "host/views/LayoutViewWindow.h"

#include "host/database/IDataBase.h"
#include "host/export/detail/PageWalk.h"
#include "host/journal/Journal.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IMargins.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/links/ILink.h"
#include "host/links/detail/LinkModel.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"
#include "host/selection/ActiveSelections.h"
#include "host/swatches/IItemVisibility.h"
#include "host/text/IFrameList.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/TextFrames.h"
#include "host/tracking/FeedbackPicture.h"
#include "host/tracking/IWindowPort.h"
#include "host/views/LayoutViewColours.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/ItemOutline.h"
#include "host/views/TextPlaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace hs {

namespace {

constexpr uint32 kMarginColour = 0xC040C0;
constexpr uint32 kSelectionColour = 0x1E5AFF;
constexpr uint32 kMissingLinkColour = 0xD02020;
constexpr uint32 kOutOfDateLinkColour = 0xD89000;
constexpr uint32 kDropTargetColour = 0x20A040;
constexpr uint32 kTextHighlightColour = 0x8CB4FF;
constexpr uint32 kFrameEdgeColour = 0x6F9AE0;
constexpr uint32 kOversetColour = 0xE00000;
// The overset mark's side, in window pixels.
constexpr int32 kOversetMarkSide = 11;

// The frames whose edges the view shows (they draw no outline of their own): each visible page
// item with geometry and no stroke, a group's members in its stead.
void FramesWithoutStroke(IDataBase* db, UID item, std::vector<UID>& frames) {
  if (!db->IsValidUID(item)) return;
  const ClassID boss = db->GetClass(item);
  if (boss == kPageBoss || boss == kGuideItemBoss) return;
  InterfacePtr<IItemVisibility> visibility(UIDRef(db, item), IID_IITEMVISIBILITY);
  if (visibility && visibility->IsHidden()) return;
  if (boss == kGroupItemBoss) {
    for (UID member : layout::ChildrenOf(db, item)) FramesWithoutStroke(db, member, frames);
    return;
  }
  InterfacePtr<IGeometry> geometry(UIDRef(db, item), IID_IGEOMETRY);
  if (geometry && geometry->GetStrokeWeight() <= 0) frames.push_back(item);
}

// The visible page items of an item that may show text: the item, or a group's members.
void FramesOf(IDataBase* db, UID item, std::vector<UID>& frames) {
  if (!db->IsValidUID(item)) return;
  InterfacePtr<IItemVisibility> visibility(UIDRef(db, item), IID_IITEMVISIBILITY);
  if (visibility && visibility->IsHidden()) return;
  if (db->GetClass(item) == kGroupItemBoss) {
    for (UID member : layout::ChildrenOf(db, item)) FramesOf(db, member, frames);
    return;
  }
  frames.push_back(item);
}

// Whether the matrix keeps a rectangle's sides upright (no turn or slant).
bool IsUpright(const PMMatrix& m) {
  return (std::abs(double(m.B())) < 1e-9 && std::abs(double(m.C())) < 1e-9) ||
         (std::abs(double(m.A())) < 1e-9 && std::abs(double(m.D())) < 1e-9);
}

const text::Composition* CompositionOf(IDataBase* db, UID story) {
  InterfacePtr<IFrameList> frames(UIDRef(db, story), IID_IFRAMELIST);
  return frames ? &frames->GetComposition() : nullptr;
}

}  // namespace

PixelBox LayoutViewWindow::OutlineBox(const ItemOutline& outline, const PMPoint& shift) const {
  PixelBox box;
  for (const PMPoint& corner : outline.Corners()) {
    const PMPoint at = SpreadToWindow(corner);
    const int32 x = int32(std::floor(at.x + shift.x)), y = int32(std::floor(at.y + shift.y));
    // The handles reach 3 pixels beyond the corner, and a pixel more for rounding.
    box = box.Union(PixelBox{x - 5, y - 5, 11, 11});
  }
  return box.Intersect(PixelBox{0, 0, width_, height_});
}

void LayoutViewWindow::DrawOutline(NativeCanvas& canvas, const ItemOutline& outline, const PMPoint& shift) {
  const auto toWindow = [&](const PMPoint& spread) {
    const PMPoint at = SpreadToWindow(spread);
    return std::pair<int32, int32>{int32(std::floor(at.x + shift.x)), int32(std::floor(at.y + shift.y))};
  };
  const std::array<PMPoint, 4> corners = outline.Corners();
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto [x0, y0] = toWindow(corners[i]);
    const auto [x1, y1] = toWindow(corners[(i + 1) % corners.size()]);
    canvas.Line(x0, y0, x1, y1, kSelectionColour, 1);
  }
  for (int32 h = 0; h < kHandleCount; ++h) {
    const auto [x, y] = toWindow(outline.HandleAt(static_cast<Handle>(h)));
    canvas.Fill(x - 3, y - 3, 7, 7, kSelectionColour);
  }
}

void LayoutViewWindow::Invalidate(const PixelBox& box) {
  const PixelBox shown = box.Intersect(PixelBox{0, 0, width_, height_});
  if (natives_ && window_ != 0 && !shown.IsEmpty()) natives_->Invalidate(window_, shown.x, shown.y, shown.width, shown.height);
}

bool LayoutViewWindow::Paint() { return PaintBox(PixelBox{0, 0, width_, height_}, true); }

bool LayoutViewWindow::PaintRect(const PixelBox& window) { return PaintBox(window, false); }

bool LayoutViewWindow::PaintBox(const PixelBox& requested, bool whole) {
  error_.clear();
  if (!canvas_ || !view_) {
    error_ = "no window";
    return false;
  }
  const PixelBox window{0, 0, width_, height_};
  const PixelBox viewArea{0, kToolBarHeight, ViewWidth(), ViewHeight()};
  const std::size_t viewPixels = std::size_t(ViewWidth()) * ViewHeight();
  // A view of another size than the last drawing's is drawn whole.
  if (drawn_.size() != viewPixels || pixels_.size() != viewPixels) whole = true;
  // The feedback as last drawn and as it is now goes with every drawing: whatever changed the
  // document (a menu's undo, a plug-in) may have moved the selection's handles or the caret.
  const PixelBox feedback = FeedbackBox();
  const PixelBox box = whole ? window : requested.Union(pending_).Union(shownFeedback_).Union(feedback).Intersect(window);
  pending_ = PixelBox{};
  shownFeedback_ = feedback;
  if (box.IsEmpty()) return true;
  if (!canvas_->Begin(width_, height_, LayoutViewColours::Current().pasteboard)) {
    error_ = "no window";
    return false;
  }
  // The part of the view in the box (view pixels), drawn anew; the rest of the view keeps its
  // pixels from the drawings before.
  PixelBox part = box.Intersect(viewArea);
  part.y -= kToolBarHeight;
  if (!part.IsEmpty()) {
    if (!DrawLayoutViewPart(*view_, ViewWidth(), ViewHeight(), part, drawn_, error_)) Journal::Write("view", "cannot draw: " + error_);
    if (pixels_.size() != viewPixels) pixels_ = drawn_;
    for (int32 y = part.y; y < part.y + part.height; ++y) {
      const std::size_t at = std::size_t(y) * ViewWidth() + part.x;
      std::copy_n(drawn_.begin() + std::ptrdiff_t(at), part.width, pixels_.begin() + std::ptrdiff_t(at));
    }
    HighlightTextSelection(part);
    canvas_->Pixels(part.x, kToolBarHeight + part.y, part.width, part.height,
                    pixels_.data() + std::size_t(part.y) * ViewWidth() + part.x, ViewWidth());
    canvas_->SetClip(part.x, kToolBarHeight + part.y, part.width, part.height);
    DrawOverlay(*canvas_);
    canvas_->ClearClip();
  }
  DrawScrollBars(*canvas_);
  DrawToolBar(*canvas_);
  // Only the box reaches the window.
  canvas_->End(box.x, box.y, box.width, box.height);
  lastPaint_ = box;
  if (!whole) Journal::Write("view", "repaint " + BoxText(box));
  return error_.empty();
}

std::string LayoutViewWindow::BoxText(const PixelBox& box) {
  return "(" + std::to_string(box.x) + ", " + std::to_string(box.y) + ", " + std::to_string(box.width) + " x " +
         std::to_string(box.height) + ")";
}

PixelBox LayoutViewWindow::WindowBoxOf(const PMRect& spread, int32 pad) const {
  const PMPoint a = SpreadToWindow(PMPoint{spread.left, spread.top});
  const PMPoint b = SpreadToWindow(PMPoint{spread.right, spread.bottom});
  const int32 left = int32(std::floor(std::min(a.x, b.x))) - pad, top = int32(std::floor(std::min(a.y, b.y))) - pad;
  const int32 right = int32(std::ceil(std::max(a.x, b.x))) + pad + 1, bottom = int32(std::ceil(std::max(a.y, b.y))) + pad + 1;
  return PixelBox{left, top, right - left, bottom - top}.Intersect(PixelBox{0, 0, width_, height_});
}

PixelBox LayoutViewWindow::ItemsBox(const std::vector<UID>& items) const {
  PixelBox box;
  if (!view_ || view_->GetDocument().IsNull()) return box;
  IDataBase* db = document_.GetDataBase();
  for (UID item : items) {
    if (!db->IsValidUID(item) || layout::SpreadOf(db, item) != view_->GetSpread()) continue;
    PMRect extent = exporting::DrawnExtent(db, item);
    if (extent.Width() <= 0 && extent.Height() <= 0) extent = layout::BoundsInSpread(db, item);
    box = box.Union(WindowBoxOf(extent, 2));
  }
  return box;
}

PMPoint LayoutViewWindow::DragShift() const {
  return dragging_ && press_ ? PMPoint{dragTo_.x - press_->x, dragTo_.y - press_->y} : PMPoint{0, 0};
}

std::vector<std::pair<UID, ItemOutline>> LayoutViewWindow::SelectedOutlines(IDataBase* db,
                                                                          const std::vector<UID>& items) const {
  std::vector<std::pair<UID, ItemOutline>> outlines;
  const UID spread = view_->GetSpread();
  for (UID item : items) {
    if (!db->IsValidUID(item) || layout::SpreadOf(db, item) != spread) continue;
    if (std::optional<ItemOutline> outline = ItemOutline::Of(db, item)) outlines.emplace_back(item, std::move(*outline));
  }
  return outlines;
}

PixelBox LayoutViewWindow::FeedbackBox() const {
  PixelBox box;
  if (!view_ || view_->GetDocument().IsNull()) return box;
  IDataBase* db = document_.GetDataBase();
  const UID spread = view_->GetSpread();
  const SelectionState state = selection::GetState(db);
  if (state.kind == SelectionState::Kind::kLayout) {
    // The selected frames' outlines and handles (moved with a drag under way, or resized).
    const PMPoint shift = DragShift();
    for (auto& [item, outline] : SelectedOutlines(db, state.items)) {
      box = box.Union(OutlineBox(outline, PMPoint{0, 0}));
      if (shift.x != 0 || shift.y != 0) box = box.Union(OutlineBox(outline, shift));
      if (resize_ && resize_->item == item) {
        outline.inner = resize_->bounds;
        box = box.Union(OutlineBox(outline, PMPoint{0, 0}));
      }
    }
  } else if (state.kind == SelectionState::Kind::kText && db->IsValidUID(state.story)) {
    // The caret or the highlight: within the story's frames on this spread (a table's cells stand
    // in them).
    if (const text::Composition* composition = CompositionOf(db, state.story)) {
      for (const auto& frame : composition->frames) {
        if (!db->IsValidUID(frame.frame)) continue;
        InterfacePtr<IGeometry> geometry(UIDRef(db, frame.frame), IID_IGEOMETRY);
        const UID holder = geometry ? frame.frame : layout::ParentOf(db, frame.frame);
        if (layout::SpreadOf(db, holder) == spread) box = box.Union(WindowBoxOf(layout::BoundsInSpread(db, holder), 3));
      }
    }
  }
  if (marqueeFrom_) {
    const int32 l = int32(std::min(marqueeFrom_->x, marqueeTo_.x)), r = int32(std::max(marqueeFrom_->x, marqueeTo_.x));
    const int32 t = int32(std::min(marqueeFrom_->y, marqueeTo_.y)), b = int32(std::max(marqueeFrom_->y, marqueeTo_.y));
    box = box.Union(PixelBox{l - 2, t - 2, r - l + 5, b - t + 5}.Intersect(PixelBox{0, 0, width_, height_}));
  }
  if (dropTarget_ != kInvalidUID && db->IsValidUID(dropTarget_) && layout::SpreadOf(db, dropTarget_) == spread) {
    box = box.Union(WindowBoxOf(layout::BoundsInSpread(db, dropTarget_), 5));
  }
  // A tracker's feedback.
  if (InterfacePtr<IWindowPort> port{view_, IID_IWINDOWPORT}) {
    const PMRect area = port->GetFeedback().Bounds();
    if (area.Width() > 0 || area.Height() > 0) {
      box = box.Union(PixelBox{int32(std::floor(area.left)), int32(std::floor(area.top)), int32(std::ceil(area.Width())) + 2,
                               int32(std::ceil(area.Height())) + 2}
                          .Intersect(PixelBox{0, 0, width_, height_}));
    }
  }
  return box;
}

void LayoutViewWindow::DrawFeedback(NativeCanvas& canvas) {
  InterfacePtr<IWindowPort> port(view_, IID_IWINDOWPORT);
  if (!port) return;
  const FeedbackPicture& picture = port->GetFeedback();
  const auto pixel = [](PMReal v) { return int32(std::lround(double(v))); };
  for (const FeedbackPicture::Shape& shape : picture.shapes) {
    const std::vector<PMPoint>& p = shape.points;
    // An axis-aligned filled rectangle is filled; any other path shows its outline.
    if (shape.filled && p.size() == 4 && p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) {
      const int32 l = pixel(std::min(p[0].x, p[2].x)), t = pixel(std::min(p[0].y, p[2].y));
      canvas.Fill(l, t, pixel(std::max(p[0].x, p[2].x)) - l, pixel(std::max(p[0].y, p[2].y)) - t, shape.rgb);
      continue;
    }
    const int32 width = std::max<int32>(1, pixel(shape.lineWidth));
    for (std::size_t i = 1; i < p.size(); ++i) canvas.Line(pixel(p[i - 1].x), pixel(p[i - 1].y), pixel(p[i].x), pixel(p[i].y), shape.rgb, width);
    if ((shape.closed || shape.filled) && p.size() > 2)
      canvas.Line(pixel(p.back().x), pixel(p.back().y), pixel(p.front().x), pixel(p.front().y), shape.rgb, width);
  }
  for (const FeedbackPicture::Text& text : picture.texts) canvas.Text(pixel(text.baseline.x), pixel(text.baseline.y), text.utf8, text.rgb);
}

void LayoutViewWindow::DrawOverlay(NativeCanvas& canvas) {
  if (view_->GetDocument().IsNull()) return;
  IDataBase* db = document_.GetDataBase();
  const UID spread = view_->GetSpread();
  const auto toWindow = [&](const PMRect& r) {
    const PMPoint a = SpreadToWindow(PMPoint{r.left, r.top});
    const PMPoint b = SpreadToWindow(PMPoint{r.right, r.bottom});
    return PMRect{std::floor(std::min(a.x, b.x)), std::floor(std::min(a.y, b.y)), std::floor(std::max(a.x, b.x)),
                  std::floor(std::max(a.y, b.y))};
  };
  // The pages' edges and margins.
  for (UID page : layout::PagesOf(db, spread)) {
    const PMRect bounds = layout::BoundsInSpread(db, page);
    const PMRect edge = toWindow(bounds);
    canvas.Frame(int32(edge.left), int32(edge.top), int32(edge.Width()) + 1, int32(edge.Height()) + 1, 0x202020);
    InterfacePtr<IMargins> margins(UIDRef(db, page), IID_IMARGINS);
    if (!margins) continue;
    PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) continue;
    const PMRect inner = toWindow(PMRect{bounds.left + left, bounds.top + top, bounds.right - right, bounds.bottom - bottom});
    canvas.Frame(int32(inner.left), int32(inner.top), int32(inner.Width()) + 1, int32(inner.Height()) + 1, kMarginColour);
  }
  // The frame edges: a thin line around each frame without a stroke of its own, so that empty
  // frames (nothing assigned, no content) and unstroked text frames show where they are. On
  // screen only; the export draws none.
  // A turned or slanted frame's edge runs along its own sides.
  std::vector<UID> unstroked;
  for (UID item : layout::TopLevelItems(db, spread)) FramesWithoutStroke(db, item, unstroked);
  const auto windowPoint = [&](const PMPoint& spread) {
    const PMPoint at = SpreadToWindow(spread);
    return std::pair<int32, int32>{int32(std::floor(at.x)), int32(std::floor(at.y))};
  };
  for (UID frame : unstroked) {
    const std::optional<ItemOutline> outline = ItemOutline::Of(db, frame);
    if (outline && !IsUpright(outline->toSpread)) {
      const std::array<PMPoint, 4> corners = outline->Corners();
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [x0, y0] = windowPoint(corners[i]);
        const auto [x1, y1] = windowPoint(corners[(i + 1) % corners.size()]);
        canvas.Line(x0, y0, x1, y1, kFrameEdgeColour, 1);
      }
      continue;
    }
    const PMRect edge = toWindow(layout::BoundsInSpread(db, frame));
    canvas.Frame(int32(edge.left), int32(edge.top), int32(edge.Width()) + 1, int32(edge.Height()) + 1, kFrameEdgeColour);
  }
  // The overset mark: the last frame of a story whose text does not all fit shows a red plus in a
  // box inside its bottom-right corner (on screen only).
  std::vector<UID> frames;
  for (UID item : layout::TopLevelItems(db, spread)) FramesOf(db, item, frames);
  const PMReal zoom = view_->GetZoom();
  for (UID item : frames) {
    const UID textFrame = text::TextFrameOf(db, item);
    const UID story = textFrame != kInvalidUID ? text::StoryOf(db, textFrame) : kInvalidUID;
    if (story == kInvalidUID) continue;
    const std::vector<UID> thread = text::FramesOf(db, story);
    const text::Composition* composition = thread.empty() || thread.back() != textFrame ? nullptr : CompositionOf(db, story);
    const std::optional<ItemOutline> outline = ItemOutline::Of(db, item);
    if (!composition || composition->Overset() == 0 || !outline) continue;
    const PMReal inset = (kOversetMarkSide / 2 + 2) / std::max(zoom, PMReal(0.01));
    const auto [cx, cy] = windowPoint(outline->toSpread.Transform(PMPoint{outline->inner.right - inset, outline->inner.bottom - inset}));
    const int32 side = kOversetMarkSide, x = cx - side / 2, y = cy - side / 2;
    canvas.Fill(x, y, side, side, 0xFFFFFF);
    canvas.Frame(x, y, side, side, kOversetColour);
    canvas.Fill(x + 2, y + side / 2, side - 4, 1, kOversetColour);
    canvas.Fill(x + side / 2, y + 2, 1, side - 4, kOversetColour);
  }
  // The link marks: a frame whose placed content's linked file is gone shows a red badge with a
  // question mark at its top-left corner, one whose file changed since it was placed or updated an
  // amber badge with an exclamation mark (on screen only; the export draws the content's
  // placeholder for both).
  for (UID item : layout::TopLevelItems(db, spread)) {
    const UID content = links::ContentOf(db, item);
    const UID link = content != kInvalidUID ? links::LinkOf(db, content) : kInvalidUID;
    if (link == kInvalidUID) continue;
    std::error_code ignored;
    const std::filesystem::path file = links::LinkPath(db, link);
    if (file.empty()) continue;
    const char* sign = "?";
    uint32 colour = kMissingLinkColour;
    if (std::filesystem::exists(file, ignored)) {
      InterfacePtr<ILink> state(UIDRef(db, link), IID_ILINK);
      if (!state || state->GetStatus() != kLinkStatusOutOfDate) continue;
      sign = "!";
      colour = kOutOfDateLinkColour;
    }
    const PMRect box = toWindow(layout::BoundsInSpread(db, item));
    const int32 side = 16, x = int32(box.left) + 3, y = int32(box.top) + 3;
    canvas.Fill(x, y, side, side, colour);
    canvas.Frame(x, y, side, side, 0xFFFFFF);
    canvas.Text(x + (side - canvas.TextWidth(sign, NativeFont::kBold)) / 2, y + side - 4, sign, 0xFFFFFF, NativeFont::kBold);
  }
  // The page item that would take the drag passing over the view.
  if (dropTarget_ != kInvalidUID && db->IsValidUID(dropTarget_) && layout::SpreadOf(db, dropTarget_) == spread) {
    const PMRect box = toWindow(layout::BoundsInSpread(db, dropTarget_));
    for (int32 inset = 0; inset < 3; ++inset)
      canvas.Frame(int32(box.left) - inset, int32(box.top) - inset, int32(box.Width()) + 1 + 2 * inset,
                   int32(box.Height()) + 1 + 2 * inset, kDropTargetColour);
  }
  const SelectionState state = selection::GetState(db);
  if (state.kind == SelectionState::Kind::kLayout) {
    const PMPoint shift = DragShift();
    for (auto& [item, outline] : SelectedOutlines(db, state.items)) {
      // A resize under way shows the bounds the release gives.
      if (resize_ && resize_->item == item) outline.inner = resize_->bounds;
      DrawOutline(canvas, outline, shift);
    }
  } else if (state.kind == SelectionState::Kind::kText && db->IsValidUID(state.story) && state.start == state.end) {
    // The caret, where composition's advances put the text (a range shows as its highlight).
    const TextPlaces places(db, state.story);
    if (const std::optional<TextPlaces::Place> place = places.CaretAt(state.end);
        place && layout::SpreadOf(db, place->holder) == spread) {
      const PMMatrix toSpread = layout::InnerToSpread(db, place->holder);
      const PMPoint top = SpreadToWindow(toSpread.Transform(PMPoint{place->x, place->top}));
      const PMPoint bottom = SpreadToWindow(toSpread.Transform(PMPoint{place->x, place->bottom}));
      canvas.Line(int32(std::lround(double(top.x))), int32(top.y), int32(std::lround(double(bottom.x))), int32(bottom.y), 0x000000, 1);
    }
  }
  DrawFeedback(canvas);
  // The marquee: a dashed rectangle from the press to the pointer.
  if (marqueeFrom_) {
    const int32 l = int32(std::min(marqueeFrom_->x, marqueeTo_.x)), r = int32(std::max(marqueeFrom_->x, marqueeTo_.x));
    const int32 t = int32(std::min(marqueeFrom_->y, marqueeTo_.y)), b = int32(std::max(marqueeFrom_->y, marqueeTo_.y));
    constexpr int32 kDash = 4;
    for (int32 x = l; x < r; x += 2 * kDash) {
      canvas.Line(x, t, std::min(r, x + kDash), t, kSelectionColour, 1);
      canvas.Line(x, b, std::min(r, x + kDash), b, kSelectionColour, 1);
    }
    for (int32 y = t; y < b; y += 2 * kDash) {
      canvas.Line(l, y, l, std::min(b, y + kDash), kSelectionColour, 1);
      canvas.Line(r, y, r, std::min(b, y + kDash), kSelectionColour, 1);
    }
  }
}

void LayoutViewWindow::HighlightTextSelection(const PixelBox& part) {
  if (!view_ || view_->GetDocument().IsNull() || pixels_.empty()) return;
  IDataBase* db = document_.GetDataBase();
  const SelectionState state = selection::GetState(db);
  if (state.kind != SelectionState::Kind::kText || state.start == state.end || !db->IsValidUID(state.story)) return;
  const int32 from = std::min(state.start, state.end), to = std::max(state.start, state.end);
  const int32 width = ViewWidth(), height = ViewHeight();
  // Each line's (or cell's) piece of the range, from the caret place of its first character to
  // that of the character after its last, as composition's advances place them.
  for (const TextPlaces::Span& span : TextPlaces(db, state.story).SpansOf(from, to)) {
    if (layout::SpreadOf(db, span.holder) != view_->GetSpread()) continue;
    const PMMatrix toSpread = layout::InnerToSpread(db, span.holder);
    const PMPoint p = SpreadToWindow(toSpread.Transform(PMPoint{span.left, span.top}));
    const PMPoint q = SpreadToWindow(toSpread.Transform(PMPoint{span.right, span.bottom}));
    // Only over the part just drawn (the rest holds its highlight from before).
    const int32 x0 = std::max<int32>(part.x, int32(std::lround(double(std::min(p.x, q.x)))));
    const int32 x1 = std::min<int32>(std::min(width, part.x + part.width), int32(std::lround(double(std::max(p.x, q.x)))));
    const int32 y0 = std::max<int32>(part.y, int32(std::floor(std::min(p.y, q.y))) - kToolBarHeight);
    const int32 y1 = std::min<int32>(std::min(height, part.y + part.height), int32(std::ceil(std::max(p.y, q.y))) - kToolBarHeight);
    // Half the selection colour over what is drawn.
    for (int32 y = y0; y < y1; ++y) {
      for (int32 x = x0; x < x1; ++x) {
        uint32& pixel = pixels_[std::size_t(y) * width + x];
        uint32 mixed = 0;
        for (int shift : {16, 8, 0}) mixed |= ((((pixel >> shift) & 0xFF) + ((kTextHighlightColour >> shift) & 0xFF)) / 2) << shift;
        pixel = mixed;
      }
    }
  }
}

}  // namespace hs
