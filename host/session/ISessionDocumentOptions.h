#pragma once
// How the session opens documents.

#include "host/objects/IPMUnknown.h"

namespace hs {

class ISessionDocumentOptions : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISESSIONDOCUMENTOPTIONS;

  // True while documents are opened silently: the plug-ins then leave opened documents alone
  // (HostSettings::silentOpen, false by default).
  virtual bool16 IsSilentOpen() const = 0;
};

}  // namespace hs
