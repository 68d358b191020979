#pragma once
// The one walk over a document's spreads, layers and page items that every kind of output uses
// (host-internal): PDF pages, snapshots and raw pixels draw what it hands their painter.

#include "host/base/PMRect.h"
#include "host/drawing/DrawIDs.h"
#include "host/geometry/PMMatrix.h"
#include "host/export/detail/Painter.h"

namespace hs {
class IDataBase;
}

namespace hs::exporting {

// Where the item's drawing can reach on its spread: its bounds with its stroke and a few points
// around them for adornments and smoothing, with the extent of a group's members; empty when it
// has no bounds. parentToSpread, when given, is the item's parent's inner-to-spread matrix (a walk
// over a layer's items works it out once).
PMRect DrawnExtent(IDataBase* db, UID item, const PMMatrix* parentToSpread = nullptr);
// The item's drawing surely misses the area (spread coordinates); false when its extent is unknown.
bool MissesArea(IDataBase* db, UID item, const PMRect& area, const PMMatrix* parentToSpread = nullptr);

// Draws every layer of the spread (guide parts and hidden items left out), each page with its
// master's items above it and below the spread's own items; with a cull area, only the pages and
// items that may reach it.
void WalkSpread(IDataBase* db, UID spread, Painter& painter, const PMRect* cull = nullptr);
// Draws the items of the page's master page (the master spread's only page, or of two its left
// page for an even page number and its right page for an odd one) where that master page's place
// falls on the page; a page number marker in their text shows the page's folio (its page string).
// Nothing for a page without master, or one that misses the cull area.
void WalkMasterItems(IDataBase* db, UID page, Painter& painter, const PMRect* cull = nullptr);
// Draws the item and what it holds (nothing when it is hidden).
void WalkItem(IDataBase* db, UID item, Painter& painter);
// The same with the item's inner-to-spread matrix known.
void WalkItemAt(IDataBase* db, UID item, const PMMatrix& toSpread, Painter& painter);
// Draws the spread as its view does in the mode: the host's draw events, with each page and item
// the handlers leave to the host drawn as WalkItem draws it (each page's master items drawn above
// it, as WalkSpread draws them), and the handlers' and adornments' port calls drawn
// through the painter's port. Without a session, or while a view is being drawn (an output made
// from a draw event), it is WalkSpread.
// With a cull area, pages and items that miss it get no draw events and are not drawn.
void WalkSpreadWithEvents(IDataBase* db, UID spread, DrawMode mode, Painter& painter, const PMRect* cull = nullptr);

}  // namespace hs::exporting
