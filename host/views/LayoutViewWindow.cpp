// LayoutViewWindow: its making and closing, its bounds, the coordinates and navigation of the view,
// the window as a drop site, and the dispatch of its native events. The painting, the scroll bars,
// the tool bar, the tools' pointer gestures and the keys are in LayoutViewWindow<Concern>.cpp.

#include "host/views/LayoutViewWindow.h"

#include "host/app/PopupMenu.h"
#include "host/base/IDFile.h"
#include "host/base/UIDList.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/dragdrop/DropTargets.h"
#include "host/journal/Journal.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/native/NativeCanvas.h"
#include "host/native/NativeWindows.h"
#include "host/views/HostUI.h"
#include "host/tracking/IWindowPort.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutControlData.h"
#include "host/views/LayoutViewHitTester.h"
#include "host/views/LayoutViews.h"
#include "host/views/RectText.h"
#include "host/views/ViewIDs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hs {

namespace {

// SetZoom and FitPage both clamp to this range, 5% to 4000%.
constexpr PMReal kMinZoom = 0.05, kMaxZoom = 40;

// The document's file name, for titles and the journal.
std::string NameOf(IDataBase* db) {
  const IDFile* file = db ? db->GetSysFile() : nullptr;
  return file && !file->IsEmpty() ? file->GetFileName().GetUTF8String() : std::string("Untitled");
}

}  // namespace

// Each early return leaves window_ at 0, which Open reads as failure and the destructor as nothing
// to take down. The steps build on each other: the window, its listener, the canvas, the view's
// origin and port bounds, the callbacks, and last the fit, which needs the size and origin in
// place.
LayoutViewWindow::LayoutViewWindow(const UIDRef& document, uint64 parent, const PMRect& bounds) : document_(document) {
  HostUI* ui = HostUI::Running();
  if (!ui || document.IsNull()) return;
  view_.reset(ui->GetViews().QueryView(document, 0));
  if (!view_) return;
  natives_ = &ui->GetNativeWindows();
  if (!natives_->Available()) return;
  // Fractions are cut off, so 900.7 becomes 900, and empty bounds still give a window of one
  // pixel.
  width_ = std::max<int32>(1, int32(bounds.Width()));
  height_ = std::max<int32>(1, int32(bounds.Height()));
  if (parent != 0) {
    window_ = natives_->CreateChild(parent, int32(bounds.left), int32(bounds.top), width_, height_);
  } else {
    window_ = natives_->CreateTopLevel(NativeWindowRole::kMain, int32(bounds.left), int32(bounds.top), width_, height_,
                                       NameOf(document.GetDataBase()));
    // Marks a top-level window, which is mapped below and hidden on a close event; a child window
    // gets neither from this class.
    ownWindow_ = true;
  }
  if (window_ == 0) return;
  // Listening starts before the window is mapped, so the exposure that mapping brings can be
  // received.
  natives_->Listen(window_, this);
  if (ownWindow_) natives_->Map(window_);
  canvas_ = std::make_unique<NativeCanvas>(*natives_, window_);
  // View pixel (0, 0) is window pixel (0, 30), which keeps the tool bar out of the view's
  // coordinates.
  view_->SetWindowOrigin(PMPoint{0, PMReal(kToolBarHeight)});
  UpdatePortBounds();
  // An invalidation of the view (a plug-in's, after a change) comes back as an exposure of the
  // window, drawn at the next dispatch of the window's events.
  static_cast<LayoutControlData*>(view_.get())->SetInvalidateHandler([this](const PMRect& rect) {
    const PMPoint a = view_->ViewToWindow(PMPoint{rect.left, rect.top});
    const PMPoint b = view_->ViewToWindow(PMPoint{rect.right, rect.bottom});
    // Rounded outwards, widened by a pixel on each side and cut to the window: x from 10.4 to 20.2
    // becomes 9 to 22. A rectangle wholly outside ends up empty and is dropped below.
    const int32 x0 = std::max<int32>(0, int32(std::floor(std::min(a.x, b.x))) - 1);
    const int32 y0 = std::max<int32>(0, int32(std::floor(std::min(a.y, b.y))) - 1);
    const int32 x1 = std::min<int32>(width_, int32(std::ceil(std::max(a.x, b.x))) + 1);
    const int32 y1 = std::min<int32>(height_, int32(std::ceil(std::max(a.y, b.y))) + 1);
    if (x1 > x0 && y1 > y0) natives_->Invalidate(window_, x0, y0, x1 - x0, y1 - y0);
  });
  // A tracker's feedback (a plug-in tool's sprite) shows as it is drawn.
  if (InterfacePtr<IWindowPort> port{view_, IID_IWINDOWPORT}) {
    port->SetFeedbackObserver([this](const PMRect& area) {
      // The two extra pixels make up for the fraction cut from the origin: left 10.9 and width 5.3
      // end at 16.2, while the box runs from 10 to 18.
      PaintRect(PixelBox{int32(std::floor(area.left)), int32(std::floor(area.top)), int32(std::ceil(area.Width())) + 2,
                         int32(std::ceil(area.Height())) + 2});
    });
  }
  // These callbacks, like the two handlers above, capture this object's raw pointer, so the
  // destructor has to withdraw them.
  DropTargets::Site site;
  site.drop = [this](const PMPoint& point) { return OnDrop(point); };
  site.hover = [this](const std::optional<PMPoint>& point) { OnDragOver(point); };
  ui->GetDropTargets().AddSite(window_, std::move(site));
  FitPage();
  Journal::Write("view", "window " + std::to_string(window_) + " for document " + NameOf(document.GetDataBase()));
}

// Takes things down in reverse: first the page list and the callbacks, since the view was queried
// and may live on after this window, then the canvas that draws on the native window, then the
// drop site and the listener, and only then the window itself.
LayoutViewWindow::~LayoutViewWindow() {
  pageList_.reset();
  if (view_ && window_ != 0) {
    static_cast<LayoutControlData*>(view_.get())->SetInvalidateHandler({});
    if (InterfacePtr<IWindowPort> port{view_, IID_IWINDOWPORT}) port->SetFeedbackObserver({});
  }
  canvas_.reset();
  if (natives_ && window_ != 0) {
    // The host may already be gone when the window dies, so it is asked for again here.
    if (HostUI* ui = HostUI::Running()) ui->GetDropTargets().RemoveSite(window_);
    natives_->Unlisten(window_);
    natives_->Destroy(window_);
  }
}

std::unique_ptr<LayoutViewWindow> LayoutViewWindow::Open(const UIDRef& document, uint64 parent, const PMRect& bounds) {
  auto window = std::make_unique<LayoutViewWindow>(document, parent, bounds);
  // A constructor cannot return failure, so a zero window handle stands for it; the half-made
  // object is destroyed on return.
  if (window->GetWindow() == 0) return nullptr;
  return window;
}

// Must run after each change of width_ or height_, from which the view's size is derived. A 900 x
// 700 window has a view of 886 x 656, so the port spans y 30 to 686.
void LayoutViewWindow::UpdatePortBounds() {
  // The view's area in the window, below the tool bar: where a tracker's drag stops auto-scrolling.
  InterfacePtr<IWindowPort> port(view_, IID_IWINDOWPORT);
  if (port) port->SetBounds(PMRect{0, PMReal(kToolBarHeight), PMReal(ViewWidth()), PMReal(kToolBarHeight + ViewHeight())});
}

// An absent point counts as no target, and so does a point over the tool bar.
void LayoutViewWindow::OnDragOver(const std::optional<PMPoint>& window) {
  UID target = kInvalidUID;
  if (window && window->y >= kToolBarHeight && view_ && !view_->GetDocument().IsNull()) {
    target = HostUI::Running()->GetDropTargets().TargetAt(view_.get(), WindowToPasteboard(*window));
  }
  // Moves that stay on the same target end here, without a journal line or a repaint.
  if (target == dropTarget_) return;
  Journal::Write("view", target == kInvalidUID ? std::string("drop target: none") : "drop target: " + std::to_string(target));
  // Measured before dropTarget_ changes, so that the union covers both the old outline, which must
  // vanish, and the new one.
  const PixelBox before = FeedbackBox();
  dropTarget_ = target;
  PaintRect(before.Union(FeedbackBox()));
}

bool LayoutViewWindow::OnDrop(const PMPoint& window) {
  // Cleared first, so that Paint() on either path no longer outlines a target.
  dropTarget_ = kInvalidUID;
  if (window.y < kToolBarHeight || !view_ || view_->GetDocument().IsNull()) {
    Journal::Write("view", "drop on the tool bar: nothing dropped");
    Paint();
    return false;
  }
  const PMPoint pasteboard = WindowToPasteboard(window);
  Journal::Write("view", "drop at (" + NumberText(pasteboard.x) + ", " + NumberText(pasteboard.y) + ")");
  const bool dropped = HostUI::Running()->GetDropTargets().DropInView(view_.get(), pasteboard);
  // The window takes the focus and repaints in full even when nothing was dropped; only the result
  // tells the cases apart.
  if (natives_) natives_->Focus(window_);
  Paint();
  return dropped;
}

void LayoutViewWindow::SetBounds(const PMRect& bounds) {
  if (!natives_ || window_ == 0) return;
  width_ = std::max<int32>(1, int32(bounds.Width()));
  height_ = std::max<int32>(1, int32(bounds.Height()));
  natives_->MoveResize(window_, int32(bounds.left), int32(bounds.top), width_, height_);
  UpdatePortBounds();
  // The button layout is marked stale before Paint(), as for a native resize.
  buttonsBuilt_ = false;
  Paint();
}

// Computed at each call because it belongs to the current spread, which GoToPage can change
// between two calls.
PMMatrix LayoutViewWindow::SpreadToPasteboardMatrix() const {
  if (!view_ || view_->GetDocument().IsNull()) return PMMatrix();
  return layout::SpreadToPasteboard(document_.GetDataBase(), view_->GetSpread());
}

// Takes off the window origin, then undoes zoom and scroll. At zoom 2 with the scroll at (100,
// 50), window (40, 70) is view (40, 40) and pasteboard (120, 70). Without a view the point comes
// back unchanged.
PMPoint LayoutViewWindow::WindowToPasteboard(const PMPoint& window) const {
  return view_ ? view_->ViewToPasteboard(view_->WindowToView(window)) : window;
}

PMPoint LayoutViewWindow::PasteboardToWindow(const PMPoint& pasteboard) const {
  return view_ ? view_->ViewToWindow(view_->PasteboardToView(pasteboard)) : pasteboard;
}

PMPoint LayoutViewWindow::WindowToSpread(const PMPoint& window) const {
  return SpreadToPasteboardMatrix().Inverse().Transform(WindowToPasteboard(window));
}

PMPoint LayoutViewWindow::SpreadToWindow(const PMPoint& spread) const {
  return PasteboardToWindow(SpreadToPasteboardMatrix().Transform(spread));
}

void LayoutViewWindow::SetZoom(PMReal zoom) {
  if (!view_) return;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // The point at the window's centre stays where it is.
  const PMPoint centre{ViewWidth() / 2.0, ViewHeight() / 2.0};
  // Read before the zoom changes the mapping. If view x 400 shows pasteboard 300, zoom 2 gives the
  // scroll 300 - 400 / 2 = 100, and (300 - 100) * 2 is 400 again.
  const PMPoint fixed = view_->ViewToPasteboard(centre);
  view_->SetZoom(zoom);
  view_->SetScrollOffset(PMPoint{fixed.x - centre.x / zoom, fixed.y - centre.y / zoom});
  Journal::Write("view", "zoom " + std::to_string(int32(std::lround(double(zoom) * 100))) + "%");
}

// Sets zoom and scroll together. An unknown page, or one with an empty box, leaves the view as it
// was.
void LayoutViewWindow::FitPage(UID page) {
  if (!view_ || view_->GetDocument().IsNull()) return;
  IDataBase* db = document_.GetDataBase();
  if (page == kInvalidUID) page = view_->GetPage();
  if (page == kInvalidUID || !db->IsValidUID(page)) return;
  const PMRect bounds = SpreadToPasteboardMatrix().Transform(layout::BoundsInSpread(db, page));
  // Both sides are divisors below, so neither may be zero.
  if (bounds.Width() <= 0 || bounds.Height() <= 0) return;
  // A little pasteboard around the page.
  const PMReal zoom = std::clamp(std::min((ViewWidth() - 24) / bounds.Width(), (ViewHeight() - 24) / bounds.Height()), kMinZoom, kMaxZoom);
  // The smaller ratio wins so that both sides fit: a 612 x 792 page in an 886 x 656 view gives 862
  // / 612, about 1.41, and 632 / 792, about 0.80, so the zoom is about 0.80.
  view_->SetZoom(zoom);
  const PMPoint centre = bounds.GetCenter();
  view_->SetScrollOffset(PMPoint{centre.x - ViewWidth() / 2.0 / zoom, centre.y - ViewHeight() / 2.0 / zoom});
  // Where the page lands on the screen, for people and programs that point at it.
  std::string where;
  int32 left = 0, top = 0;
  if (natives_ && natives_->ScreenPosition(window_, left, top)) {
    // Converted after the new zoom and scroll are set, so this is where the corner stands now.
    const PMPoint corner = PasteboardToWindow(PMPoint{bounds.left, bounds.top});
    where = " (page origin at screen " + NumberText(left + corner.x) + ", " + NumberText(top + corner.y) + "; " +
            std::to_string(double(zoom)) + " pixels per point)";
  }
  Journal::Write("view", "fit page " + std::to_string(page) + " zoom " + std::to_string(int32(std::lround(double(zoom) * 100))) + "%" + where);
}

bool LayoutViewWindow::GoToPage(UID page) {
  if (!view_ || view_->GetDocument().IsNull()) return false;
  IDataBase* db = document_.GetDataBase();
  if (!db->IsValidUID(page) || db->GetClass(page) != kPageBoss) return false;
  const UID spread = layout::SpreadOf(db, page);
  // A page on the spread already shown needs no command. If the command fails or the view does not
  // follow, the method returns before the current page is touched, so page and spread stay
  // matched.
  if (spread != view_->GetSpread()) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCurrentSpreadCmdBoss));
    if (!command) return false;
    UIDList items(db);
    items.Append(spread);
    command->SetItemList(items);
    // Paging changes what the view shows, not the document: no undo step.
    if (CmdUtils::ExecuteCommand(command) != kSuccess || view_->GetSpread() != spread) return false;
  }
  // The view's page, also the second of a spread of two.
  if (DocumentManager::OpenDocument* open = DocumentManager::Running()->Find(db)) open->currentPage = page;
  // The page is passed on explicitly, so the fit does not depend on which page the view reports.
  FitPage(page);
  // The tool bar's page button.
  PaintRect(PixelBox{0, 0, width_, kToolBarHeight});
  return true;
}

// The distances are in pasteboard units, not pixels, and no limit is applied here.
void LayoutViewWindow::ScrollBy(PMReal dx, PMReal dy) {
  if (!view_) return;
  const PMPoint scroll = view_->GetScrollOffset();
  view_->SetScrollOffset(PMPoint{scroll.x + dx, scroll.y + dy});
}

UID LayoutViewWindow::HitTest(const PMPoint& window) const { return LayoutViewHitTester(*this).ItemAt(window); }

void LayoutViewWindow::OnNativeEvent(const NativeEvent& event) {
  switch (event.kind) {
    case NativeEvent::Kind::kExpose:
      // The exposed rectangle (the view's invalidations merged into it) only.
      PaintRect(PixelBox{event.x, event.y, event.width, event.height});
      break;
    case NativeEvent::Kind::kResize:
      // The native window already has this size, so it is only recorded; SetBounds, by contrast,
      // also has to move and resize the window.
      width_ = std::max<int32>(1, event.width);
      height_ = std::max<int32>(1, event.height);
      UpdatePortBounds();
      buttonsBuilt_ = false;
      Paint();
      break;
    case NativeEvent::Kind::kButtonDown:
      OnButtonDown(event);
      break;
    case NativeEvent::Kind::kButtonUp:
      OnButtonUp(event);
      break;
    case NativeEvent::Kind::kMotion:
      OnMotion(event);
      break;
    case NativeEvent::Kind::kWheel: {
      if (!view_) break;
      // One wheel step is 48 screen pixels at any zoom: at zoom 2 it scrolls 24 pasteboard units.
      const PMReal step = 48 / view_->GetZoom() * event.wheelSteps;
      if (event.modifiers & kNativeShift) {
        ScrollBy(step, 0);
      } else {
        ScrollBy(0, step);
      }
      break;
    }
    case NativeEvent::Kind::kKeyDown:
      OnKey(event);
      break;
    case NativeEvent::Kind::kClose:
      // The document stays open; the window only hides (its own top-level window).
      if (ownWindow_ && natives_) natives_->Unmap(window_);
      break;
    default:
      break;
  }
}

}  // namespace hs
