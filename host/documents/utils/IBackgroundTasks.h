#pragma once
// Whether a background task of the host uses a document.

#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x16149; UtilsBoss::QueryUtils). Documents are free unless a test keeps
// one busy for a number of polls (Faults::KeepDocumentBusy); each query is one poll.
class IBackgroundTasks : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBACKGROUNDTASKS;

  virtual bool16 IsDocumentInUse(const UIDRef& document, int32 kind = 0) = 0;
};

}  // namespace hs
