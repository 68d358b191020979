/*
 * Forwards a link signal, with a flag that tells a null list from an empty one.
 */
#include "host/testing/LinkSignals.h"

#include "host/links/detail/LinkModel.h"

namespace hs {

void RaiseLinkSignal(ServiceID signal, IDataBase* db, const UIDList* links) {
  links::SendLinkSignal(signal, links ? *links : UIDList(db), links != nullptr);
}

}  // namespace hs
