#pragma once
// The host's layout view.

#include "host/framework/CPMUnknown.h"
#include "host/views/ILayoutControlData.h"

#include <functional>

namespace hs {

class LayoutControlData final : public CPMUnknown<ILayoutControlData> {
public:
  explicit LayoutControlData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Binds the new view to its document and makes the first spread current.
  void Attach(const UIDRef& document);

  UIDRef GetDocument() const override;
  UID GetSpread() const override { return GetDocument().IsNull() ? kInvalidUID : spread_; }
  UIDRef GetSpreadRef() const override;
  UID GetPage() const override;
  bool SetSpread(UID spread) override;

  PMReal GetZoom() const override { return zoom_; }
  void SetZoom(PMReal zoom) override;
  PMPoint GetScrollOffset() const override { return scroll_; }
  void SetScrollOffset(const PMPoint& offset) override;
  PMPoint GetWindowOrigin() const override { return origin_; }
  void SetWindowOrigin(const PMPoint& origin) override { origin_ = origin; }

  PMPoint PasteboardToView(const PMPoint& point) const override;
  PMPoint ViewToPasteboard(const PMPoint& point) const override;
  PMPoint ViewToWindow(const PMPoint& point) const override;
  PMPoint WindowToView(const PMPoint& point) const override;
  PMRect PasteboardToView(const PMRect& rect) const override;
  PMRect ViewToPasteboard(const PMRect& rect) const override;

  void InvalidateRect(const PMRect& pasteboardRect) override;

  // Host: called with each invalidated rectangle (view coordinates) by the window showing the
  // view; an empty function removes it. A change of the current spread, the zoom or the scroll
  // offset invalidates the whole view.
  void SetInvalidateHandler(std::function<void(const PMRect& viewRect)> handler) { onInvalidate_ = std::move(handler); }
  bool HasInvalidateHandler() const { return static_cast<bool>(onInvalidate_); }
  // Everything the view shows is to be drawn again (journaled "view": "invalidate all").
  void InvalidateWhole();

private:
  UIDRef document_;
  UID spread_ = kInvalidUID;
  PMReal zoom_ = 1;
  PMPoint scroll_;
  PMPoint origin_;
  std::function<void(const PMRect&)> onInvalidate_;
};

}  // namespace hs
