// LayoutViewWindow's scroll bars: their tracks and thumbs from the view's extent, their drawing and a
// press on them.

#include "host/views/LayoutViewWindow.h"

#include "host/layout/detail/LayoutModel.h"
#include "host/native/NativeCanvas.h"
#include "host/views/LayoutViewColours.h"
#include "host/views/ILayoutControlData.h"

#include <algorithm>

namespace hs {

namespace {


}  // namespace

// Works out two scroll bars from the pasteboard area the window shows, paints them and handles a
// press on them. AxisOf measures one axis in pasteboard units, both the whole extent and the
// stretch shown, and BarOf turns those figures into a track and a thumb in window coordinates.
// Drawing and pressing both go through this pair, so a press is tested against the same geometry
// that is painted. A press on a thumb stores the starting state of a drag in members, while a
// press beside it scrolls at once.
LayoutViewWindow::ScrollAxis LayoutViewWindow::AxisOf(bool vertical) const {
  ScrollAxis axis;
  if (!view_ || view_->GetDocument().IsNull()) return axis;
  IDataBase* db = document_.GetDataBase();
  const PMPoint a = WindowToPasteboard(PMPoint{0, PMReal(kToolBarHeight)});
  const PMPoint b = WindowToPasteboard(PMPoint{PMReal(ViewWidth()), PMReal(kToolBarHeight + ViewHeight())});
  // The corners are sorted per coordinate, so the rectangle keeps left below right and top below
  // bottom whichever way the transform maps them.
  PMRect shown{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // The pages of the current spread with the pasteboard around them, and what is shown.
  PMRect extent = shown;
  bool first = true;
  for (UID page : layout::PagesOf(db, view_->GetSpread())) {
    const PMRect bounds = SpreadToPasteboardMatrix().Transform(layout::BoundsInSpread(db, page));
    // The first page replaces the starting value instead of joining it, so the shown area does not
    // inflate the margin computed from the pages.
    extent = first ? bounds : extent.Union(bounds);
    first = false;
  }
  if (!first) {
    const PMReal margin = std::max(extent.Width(), extent.Height()) / 4;
    // Pages covering 400 by 800 get a margin of 200 on each side, making 800 by 1200. The union
    // keeps the shown area inside the extent even when the view is scrolled far from the pages.
    extent = PMRect{extent.left - margin, extent.top - margin, extent.right + margin, extent.bottom + margin}.Union(shown);
  }
  axis.start = vertical ? extent.top : extent.left;
  // The floor of 1 keeps BarOf from dividing by zero on an empty extent.
  axis.length = std::max<PMReal>(1, vertical ? extent.Height() : extent.Width());
  axis.shownStart = vertical ? shown.top : shown.left;
  axis.shownLength = std::max<PMReal>(1, vertical ? shown.Height() : shown.Width());
  return axis;
}

LayoutViewWindow::ScrollBar LayoutViewWindow::BarOf(bool vertical, const ScrollAxis& axis) const {
  ScrollBar bar;
  const PMReal top = kToolBarHeight;
  bar.track = vertical ? PMRect{PMReal(ViewWidth()), top, PMReal(ViewWidth() + kScrollBarSize), top + ViewHeight()}
                       : PMRect{0, top + ViewHeight(), PMReal(ViewWidth()), top + ViewHeight() + kScrollBarSize};
  const PMReal trackStart = vertical ? bar.track.top : bar.track.left;
  const PMReal trackLength = vertical ? bar.track.Height() : bar.track.Width();
  // The thumb takes the shown share of the track: 300 shown of 1200 on a track of 600 gives 150.
  // It stays at least 16 long to remain easy to grab, and that minimum shrinks with a shorter
  // track so the lower bound does not pass the upper one.
  PMReal length = std::clamp<PMReal>(trackLength * axis.shownLength / axis.length, std::min<PMReal>(16, trackLength), trackLength);
  // Position is the scrolled share of the hidden part. With the same figures, 450 scrolled of 900
  // hidden is 0.5, so the thumb starts 225 past the track's start.
  PMReal start = trackStart + (trackLength - length) * std::clamp<PMReal>((axis.shownStart - axis.start) / std::max<PMReal>(1, axis.length - axis.shownLength), 0, 1);
  if (axis.length <= axis.shownLength) start = trackStart;
  bar.thumb = vertical ? PMRect{bar.track.left + 2, start, bar.track.right - 2, start + length}
                       : PMRect{start, bar.track.top + 2, start + length, bar.track.bottom - 2};
  return bar;
}

LayoutViewWindow::ScrollBar LayoutViewWindow::GetScrollBar(bool vertical) const { return BarOf(vertical, AxisOf(vertical)); }

void LayoutViewWindow::DrawScrollBars(NativeCanvas& canvas) {
  const LayoutViewColours colours = LayoutViewColours::Current();
  for (bool vertical : {false, true}) {
    const ScrollBar bar = GetScrollBar(vertical);
    const PMRect& t = bar.track;
    canvas.Fill(int32(t.left), int32(t.top), int32(t.Width()), int32(t.Height()), colours.scrollTrack);
    if (vertical) {
      canvas.Line(int32(t.left), int32(t.top), int32(t.left), int32(t.bottom), colours.toolBarEdge, 1);
    } else {
      canvas.Line(int32(t.left), int32(t.top), int32(t.right), int32(t.top), colours.toolBarEdge, 1);
    }
    const bool active = scrollDrag_ == (vertical ? ScrollDrag::kVertical : ScrollDrag::kHorizontal);
    const PMRect& m = bar.thumb;
    canvas.Fill(int32(m.left), int32(m.top), int32(m.Width()), int32(m.Height()), active ? colours.scrollThumbActive : colours.scrollThumb);
  }
  // The corner where the bars meet.
  canvas.Fill(ViewWidth(), kToolBarHeight + ViewHeight(), kScrollBarSize, kScrollBarSize, colours.toolBar);
}

// Returns true once either track has taken the press, and false when the point lies on neither.
bool LayoutViewWindow::OnScrollBarPress(const PMPoint& window) {
  for (bool vertical : {false, true}) {
    const ScrollAxis axis = AxisOf(vertical);
    const ScrollBar bar = BarOf(vertical, axis);
    if (!layout::Contains(bar.track, window)) continue;
    if (layout::Contains(bar.thumb, window)) {
      scrollDrag_ = vertical ? ScrollDrag::kVertical : ScrollDrag::kHorizontal;
      scrollPress_ = window;
      scrollAtPress_ = view_->GetScrollOffset();
      // The extent includes the shown area and so can change as the view scrolls; this copy keeps
      // the measures from the moment of the press.
      scrollAxis_ = axis;
      Paint();
      return true;
    }
    // Beside the thumb: a page toward the press.
    const bool before = vertical ? window.y < bar.thumb.top : window.x < bar.thumb.left;
    // A tenth of the old view stays visible for orientation: 500 shown moves by 450, negative when
    // the press is before the thumb.
    const PMReal step = axis.shownLength * 0.9 * (before ? -1 : 1);
    if (vertical) {
      ScrollBy(0, step);
    } else {
      ScrollBy(step, 0);
    }
    return true;
  }
  return false;
}

}  // namespace hs
