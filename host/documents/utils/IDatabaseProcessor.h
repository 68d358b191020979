#pragma once
// The session service that processes a document's database before snapshots are taken.

#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// On the session workspace (0x17C9). Journaled; it changes nothing.
class IDatabaseProcessor : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDATABASEPROCESSOR;

  virtual void ProcessDatabase(IDataBase* db, int32 option = 0) = 0;
};

}  // namespace hs
