#pragma once
// The data of the change-all command.

#include "host/text/findchange/ISearchTarget.h"

namespace hs {

// On the change-all command (0x8402): the search target to search.
class IChangeAllCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICHANGEALLCMDDATA;
  virtual void Set(ISearchTarget* target) = 0;
  virtual ISearchTarget* GetTarget() const = 0;
};

}  // namespace hs
