#pragma once
// The signal being sent, as its responders see it.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// Its signal data are further interfaces, queried with QueryInterface by their IIDs.
class ISignalMgr : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISIGNALMGR;

  virtual ServiceID GetSignal() const = 0;
  // The database the signal is about, or null.
  virtual IDataBase* GetSignalDataBase() const = 0;
};

}  // namespace hs
