#pragma once
// Raising the host's link signals from tests.

#include "host/base/HostIDs.h"
#include "host/base/UIDList.h"

namespace hs {

// Sends the link signal (0x8C0A-0x8C29) to its responders with the links as its data (0x8C26), or
// without data when links is null. The host itself raises only 0x8C1C (after updates and relinks).
void RaiseLinkSignal(ServiceID signal, IDataBase* db, const UIDList* links);

}  // namespace hs
