#pragma once
// The one walk over a document's spreads, layers and page items that every kind of output uses
// (host-internal): PDF pages, snapshots and raw pixels draw what it hands their painter.

#include "host/drawing/DrawIDs.h"
#include "host/export/detail/Painter.h"

namespace hs {
class IDataBase;
}

namespace hs::exporting {

// Draws every layer of the spread (guide parts and hidden items left out).
void WalkSpread(IDataBase* db, UID spread, Painter& painter);
// Draws the item and what it holds (nothing when it is hidden).
void WalkItem(IDataBase* db, UID item, Painter& painter);
// Draws the spread as its view does in the mode: the host's draw events, with each page and item
// the handlers leave to the host drawn as WalkItem draws it (the master spread's items are not
// drawn, as WalkSpread leaves them out), and the handlers' and adornments' port calls drawn
// through the painter's port. Without a session, or while a view is being drawn (an output made
// from a draw event), it is WalkSpread.
void WalkSpreadWithEvents(IDataBase* db, UID spread, DrawMode mode, Painter& painter);

// The base-14 font a family draws with.
std::string Base14Font(const std::string& family, bool bold, bool italic);

}  // namespace hs::exporting
