#pragma once
// Which items on the spreads show a change of the document's objects (host-internal).

#include "host/base/HostTypes.h"

#include <set>
#include <vector>

namespace hs {

class IDataBase;

// The item standing on a spread layer that holds the object (the object itself when it stands
// there), with that layer when layer is given; kInvalidUID when no spread layer holds it (a story, a
// style, an inline's frame, a loose item).
UID ItemOnSpreadLayer(IDataBase* db, UID uid, UID* layer = nullptr);

// Adds to items each item standing on a spread layer whose drawing (as the page walk draws the
// item) may show the changed objects: the item holding a changed page item, and the text frames of
// a changed story or table, or of the stories whose frames a changed item holds (their text may
// flow anew). False when a change may show in any item (a style, a swatch, a layer, an object not
// known here); objects no longer in the database are passed over, as what held them changed too.
bool ItemsShowingChanges(IDataBase* db, const std::vector<UID>& changed, std::set<UID>& items);

}  // namespace hs
