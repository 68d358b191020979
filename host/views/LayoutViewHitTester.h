#pragma once
// What lies under a point of a layout view window: an item, a selected item's handle, a place in text.

#include "host/base/HostIDs.h"
#include "host/base/PMPoint.h"
#include "host/views/ItemOutline.h"

namespace hs {

class IDataBase;
class LayoutViewWindow;

// Answers for the window's current spread, through the window's own coordinates (window pixels in,
// spread coordinates within); a point on nothing answers kInvalidUID or false. Borrows the window,
// which outlives it; cheap to make per question. Main thread only.
class LayoutViewHitTester {
public:
  explicit LayoutViewHitTester(const LayoutViewWindow& viewWindow) : viewWindow_(viewWindow) {}

  // The top-most top-level item of the current spread under the window point; kInvalidUID for none.
  UID ItemAt(const PMPoint& window) const;
  // The handle of a selected item under the window point; false for none.
  bool HandleAt(const PMPoint& window, UID& item, Handle& handle) const;
  // The story shown by the item's text frame and the text index nearest to the window point in
  // that frame; false when the item shows no text.
  bool TextIndexAt(UID item, const PMPoint& window, UID& story, int32& index) const;

  // The text frame (multi-column item) an item shows, at any depth; kInvalidUID for none.
  static UID TextFrameIn(IDataBase* db, UID item);

private:
  const LayoutViewWindow& viewWindow_;
};

}  // namespace hs
