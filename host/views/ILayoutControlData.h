#pragma once
// A layout view of a document.

#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

// On a layout view. The view shows one spread of its document at a time (the current spread,
// first the document's first spread). Coordinates: a view point is (pasteboard point - scroll
// offset) x zoom; a window point is the view point moved by the view's origin in its window.
// Zoom (1 by default), scroll offset and window origin ((0, 0) by default) are the stand-in's
// own; tests set them.
class ILayoutControlData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYOUTCONTROLDATA;

  // The view's document; the null reference once the document is closed.
  virtual UIDRef GetDocument() const = 0;
  virtual UID GetSpread() const = 0;
  virtual UIDRef GetSpreadRef() const = 0;
  // The page a test made current when it lies on the current spread, else the spread's first page.
  virtual UID GetPage() const = 0;
  // Used by the set-current-spread command; false when the spread is not one of the document's.
  virtual bool SetSpread(UID spread) = 0;

  virtual PMReal GetZoom() const = 0;
  virtual void SetZoom(PMReal zoom) = 0;
  virtual PMPoint GetScrollOffset() const = 0;
  virtual void SetScrollOffset(const PMPoint& offset) = 0;
  virtual PMPoint GetWindowOrigin() const = 0;
  virtual void SetWindowOrigin(const PMPoint& origin) = 0;

  virtual PMPoint PasteboardToView(const PMPoint& point) const = 0;
  virtual PMPoint ViewToPasteboard(const PMPoint& point) const = 0;
  virtual PMPoint ViewToWindow(const PMPoint& point) const = 0;
  virtual PMPoint WindowToView(const PMPoint& point) const = 0;
  virtual PMRect PasteboardToView(const PMRect& rect) const = 0;
  virtual PMRect ViewToPasteboard(const PMRect& rect) const = 0;

  // Asks for a redraw of the pasteboard rectangle (journaled "view": "invalidate (l, t, r, b)" in
  // view coordinates).
  virtual void InvalidateRect(const PMRect& pasteboardRect) = 0;
};

}  // namespace hs
