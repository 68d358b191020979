#pragma once
// A workspace option switch of the host.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IWorkspaceOptions : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IWORKSPACEOPTIONS;

  // Journaled; the host draws no conclusion from it.
  virtual void SetOption(bool16 on) = 0;
  virtual bool16 GetOption() const = 0;
};

}  // namespace hs
