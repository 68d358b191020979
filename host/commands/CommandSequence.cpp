/*
 * Reference counting of a sequence: a successful query adds a reference, the last Release deletes
 * it.
 */
#include "host/commands/CommandSequence.h"

namespace hs {

IPMUnknown* CommandSequence::QueryInterface(PMIID iid) const {
  if (iid != IID_ICOMMANDSEQUENCE) return nullptr;
  AddRef();
  return const_cast<CommandSequence*>(this);
}

void CommandSequence::Release() const {
  if (--refCount_ == 0) delete this;
}

}  // namespace hs
