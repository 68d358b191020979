/*
 * Holds a view's current spread, zoom, scroll offset and window origin, and converts points and
 * rectangles between pasteboard, view and window. Attach binds the document first; the document,
 * spread and page getters then go through GetDocument, so they answer null or invalid once it is
 * closed. A changed spread, zoom or scroll offset calls InvalidateWhole, which reaches the window
 * through its handler.
 */
#include "host/views/LayoutControlData.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadList.h"
#include "host/objects/InterfacePtr.h"
#include "host/documents/DocumentManager.h"
#include "host/views/RectText.h"

namespace hs {

namespace {

// A null document gives an empty pointer, so callers need only one test for no document and no
// spread list.
InterfacePtr<ISpreadList> SpreadsOf(const UIDRef& document) {
  return document.IsNull() ? InterfacePtr<ISpreadList>() : InterfacePtr<ISpreadList>(document, IID_ISPREADLIST);
}

}  // namespace

void LayoutControlData::Attach(const UIDRef& document) {
  document_ = document;
  InterfacePtr<ISpreadList> spreads = SpreadsOf(document);
  spread_ = spreads && spreads->GetSpreadCount() > 0 ? spreads->GetNthSpreadUID(0) : kInvalidUID;
}

UIDRef LayoutControlData::GetDocument() const {
  const DocumentManager* documents = DocumentManager::Running();
  // document_ is kept after the document closes; asking the manager whether its database is open
  // is what turns it into the null reference.
  if (!documents || document_.IsNull() || !documents->IsOpen(document_.GetDataBase())) return UIDRef();
  return document_;
}

UIDRef LayoutControlData::GetSpreadRef() const {
  const UIDRef document = GetDocument();
  return document.IsNull() || spread_ == kInvalidUID ? UIDRef() : UIDRef(document.GetDataBase(), spread_);
}

UID LayoutControlData::GetPage() const {
  const UIDRef spreadRef = GetSpreadRef();
  if (spreadRef.IsNull()) return kInvalidUID;
  InterfacePtr<ISpread> spread(spreadRef, IID_ISPREAD);
  if (!spread) return kInvalidUID;
  // currentPage belongs to the document, not to this view, so it may lie on another spread; a
  // negative index then leads to the first page. The manager exists here, since GetSpreadRef gives
  // null without one.
  if (const auto* open = DocumentManager::Running()->Find(spreadRef.GetDataBase());
      open && open->currentPage != kInvalidUID && spread->GetPageIndex(open->currentPage) >= 0)
    return open->currentPage;
  return spread->GetNthPageUID(0);
}

bool LayoutControlData::SetSpread(UID spread) {
  InterfacePtr<ISpreadList> spreads = SpreadsOf(GetDocument());
  if (!spreads || spreads->GetSpreadIndex(spread) < 0) return false;
  const bool changed = spread_ != spread;
  spread_ = spread;
  // Journaled even when the spread was already current; only a real change redraws.
  Journal::Write("view", "current spread " + std::to_string(spread));
  if (changed) InvalidateWhole();
  return true;
}

void LayoutControlData::SetZoom(PMReal zoom) {
  // ViewToPasteboard divides by the zoom, so zero and negative values are ignored and the old zoom
  // stays.
  if (zoom <= 0 || zoom == zoom_) return;
  zoom_ = zoom;
  InvalidateWhole();
}

void LayoutControlData::SetScrollOffset(const PMPoint& offset) {
  if (offset == scroll_) return;
  scroll_ = offset;
  InvalidateWhole();
}

void LayoutControlData::InvalidateWhole() {
  // Without a handler nothing is journaled here, whereas InvalidateRect journals either way.
  if (!onInvalidate_ || GetDocument().IsNull()) return;
  Journal::Write("view", "invalidate all");
  // Far beyond any window: the window takes its own bounds.
  constexpr PMReal kEverywhere = 1e9;
  onInvalidate_(PMRect{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere});
}

PMPoint LayoutControlData::PasteboardToView(const PMPoint& point) const {
  // With zoom 2 and scroll (100, 50), the pasteboard point (110, 60) becomes (20, 20);
  // ViewToPasteboard takes it back, as 20 / 2 + 100 is 110.
  return {(point.x - scroll_.x) * zoom_, (point.y - scroll_.y) * zoom_};
}

PMPoint LayoutControlData::ViewToPasteboard(const PMPoint& point) const {
  return {point.x / zoom_ + scroll_.x, point.y / zoom_ + scroll_.y};
}

PMPoint LayoutControlData::ViewToWindow(const PMPoint& point) const { return {point.x + origin_.x, point.y + origin_.y}; }

PMPoint LayoutControlData::WindowToView(const PMPoint& point) const { return {point.x - origin_.x, point.y - origin_.y}; }

PMRect LayoutControlData::PasteboardToView(const PMRect& rect) const {
  // Two corners are enough: the conversion only shifts and scales by a positive zoom, so the sides
  // stay upright and in order.
  const PMPoint topLeft = PasteboardToView(PMPoint{rect.left, rect.top});
  const PMPoint bottomRight = PasteboardToView(PMPoint{rect.right, rect.bottom});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

PMRect LayoutControlData::ViewToPasteboard(const PMRect& rect) const {
  const PMPoint topLeft = ViewToPasteboard(PMPoint{rect.left, rect.top});
  const PMPoint bottomRight = ViewToPasteboard(PMPoint{rect.right, rect.bottom});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void LayoutControlData::InvalidateRect(const PMRect& pasteboardRect) {
  if (GetDocument().IsNull()) return;
  Journal::Write("view", "invalidate " + RectText(PasteboardToView(pasteboardRect)));
  if (onInvalidate_) onInvalidate_(PasteboardToView(pasteboardRect));
}

HS_REGISTER_IMPLEMENTATION(LayoutControlData, kLayoutControlDataImpl);

}  // namespace hs
